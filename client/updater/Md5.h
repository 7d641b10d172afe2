#pragma once

// The MD5 message digest (RFC 1321), used to check downloaded packages against their list.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant {

struct Md5Context {
    uint32_t count[2]; // bytes hashed so far: low word, high word
    uint32_t state[4];
    unsigned char buffer[64];
};

void md5Init(Md5Context* context);
void md5Update(Md5Context* context, const void* bytes, size_t length);
// Pads, appends the bit length, writes the 16-byte digest and clears the context.
void md5Final(unsigned char digest[16], Md5Context* context);

// md5Final, as 32 hexadecimal digits in digest order: "%02X" when upperCase, else "%02x".
std::string md5FinalHex(Md5Context* context, bool upperCase);

// The digest of the buffer as md5FinalHex gives it.
std::string md5Hex(const void* bytes, size_t length, bool upperCase);

// The digest of a whole file, read in blocks, as md5Hex gives it. False when the file cannot be
// read to its end.
bool md5HexOfFile(const std::string& path, bool upperCase, std::string& hex);

// Hashes the first length bytes of a file into the context, as a download that resumes after
// them continues the digest. False when the file is shorter or cannot be read.
bool md5UpdateFromFile(Md5Context* context, const std::string& path, uint64_t length);

} // namespace zant
