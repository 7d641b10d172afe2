#pragma once

// Whole entries of a checked package layout (ZipLayout.h) in one call each: the compressed bytes
// read at the recorded offset and inflated by libdeflate straight into a buffer of exactly the
// declared size, then the CRC checked. About three times faster than a streaming inflate, which
// is what a game's scripts and texts cost to unpack. A stream that gives more or fewer bytes
// than declared is damaged, as is one whose CRC differs. Entries above the size limit, encrypted
// ones and other methods are left to the streaming reader, so memory stays bounded.

#include "client/updater/ZipLayout.h"

#include <cstdint>
#include <string>
#include <vector>

struct libdeflate_decompressor;

namespace zant {

class ZipEntryInflater {
public:
    // Largest entry (compressed or not) taken whole.
    static constexpr uint64_t kWholeEntryLimit = 64u << 20;

    explicit ZipEntryInflater(const std::string& packageFile);
    ~ZipEntryInflater();
    ZipEntryInflater(const ZipEntryInflater&) = delete;
    ZipEntryInflater& operator=(const ZipEntryInflater&) = delete;

    // Stored or deflated, not encrypted, within the limit, and the package open.
    bool takes(const ZipLayoutEntry& entry) const;

    // The entry's uncompressed bytes, valid until the next call. False with minizip's code for
    // what went wrong: UNZ_ERRNO (unreadable), Z_DATA_ERROR (damaged or not the declared size),
    // UNZ_CRCERROR.
    bool inflate(const ZipLayoutEntry& entry, const unsigned char*& bytes, int& error);

private:
    int _fd;
    libdeflate_decompressor* _decompressor;
    std::vector<unsigned char> _input;
    std::vector<unsigned char> _output;
};

} // namespace zant
