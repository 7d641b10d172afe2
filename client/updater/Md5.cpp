/*
 * Computes MD5 digests of buffers, of whole files and of file prefixes. A context is used in
 * order: md5Init, any number of md5Update or md5UpdateFromFile calls, then one md5Final or
 * md5FinalHex, which clears it. md5Update hashes whole 64-byte blocks straight from the input
 * through transformBlocks, which runs the four unrolled rounds on each block, and keeps the rest
 * in buffer. md5Final finishes through md5Update with the padding and the length. The file helpers
 * feed md5Update through hashFile in 64 KB reads.
 */
#include "client/updater/Md5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zant {

namespace {

// Per-step additive constants and rotations of the four rounds (RFC 1321, 3.4).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// Step i of a round rotates by kShift[round][i % 4], so the same four amounts repeat in every
// group of four steps.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
// Message word used by step i of each round: round r reads word (start + i * stride) mod 16.
constexpr int kWordStart[4] = {0, 1, 5, 0};
// For example, round 1, step 2 reads word (1 + 2 * 5) & 15 = 11, and round 3, step 3 reads word 21
// & 15 = 5.
constexpr int kWordStride[4] = {1, 5, 3, 7};

// n comes only from kShift, 4 to 23, so neither shift is by 0 or 32.
inline uint32_t rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// The four auxiliary functions, in forms with fewer operations than the RFC's. G's two halves
// never share a bit, so their sum equals their union, and the half without x (the value just
// computed) can start early.
inline uint32_t roundF(uint32_t x, uint32_t y, uint32_t z) {
    return ((y ^ z) & x) ^ z;
}
inline uint32_t roundG(uint32_t x, uint32_t y, uint32_t z) {
    return (y & ~z) + (x & z);
}
inline uint32_t roundH(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t roundI(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// Sixteen steps of one round. Fully unrolled, every table index becomes a constant; the
// variables rotate through a, b, c, d instead of being moved.
template <int Round, uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void runRound(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x) {
#pragma GCC unroll 16
    for (int i = 0; i < 16; i += 4) {
        const int base = Round * 16 + i;
        const int s0 = kShift[Round][0], s1 = kShift[Round][1];
        const int s2 = kShift[Round][2], s3 = kShift[Round][3];
        const auto word = [](int step) { return (kWordStart[Round] + step * kWordStride[Round]) & 15; };
        // The four lines update a, d, c, b in turn, each using the others' newest values; after
        // them the roles are back where they began, so the next group repeats the pattern with the
        // next four words and constants.
        a = b + rotl(a + Fn(b, c, d) + x[word(i)] + kSine[base], s0);
        d = a + rotl(d + Fn(a, b, c) + x[word(i + 1)] + kSine[base + 1], s1);
        c = d + rotl(c + Fn(d, a, b) + x[word(i + 2)] + kSine[base + 2], s2);
        b = c + rotl(b + Fn(c, d, a) + x[word(i + 3)] + kSine[base + 3], s3);
    }
}

inline uint32_t loadLittleEndian(const unsigned char* p) {
    uint32_t value;
    // memcpy tolerates unaligned input, which matters because md5Update passes the caller's bytes
    // straight in.
    std::memcpy(&value, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap32(value);
#endif
    return value;
}

void transformBlocks(uint32_t state[4], const unsigned char* blocks, size_t count) {
    // The state stays in locals across all count blocks and is stored back once; a count of 0
    // leaves it unchanged.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; count > 0; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = loadLittleEndian(blocks + 4 * i);
        // Each block's result is added to the state it started from.
        const uint32_t aa = a, bb = b, cc = c, dd = d;
        runRound<0, roundF>(a, b, c, d, x);
        runRound<1, roundG>(a, b, c, d, x);
        runRound<2, roundH>(a, b, c, d, x);
        runRound<3, roundI>(a, b, c, d, x);
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

void storeLittleEndian(unsigned char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

const size_t kFileBlockSize = 64 * 1024;

// At most limit bytes of the open file; the count hashed is returned through hashed.
bool hashFile(Md5Context* context, FILE* file, uint64_t limit, uint64_t& hashed) {
    std::vector<unsigned char> block(kFileBlockSize);
    hashed = 0;
    size_t read;
    // Each read asks only for what is left under limit, so nothing past it is hashed; the loop
    // ends at the limit or at end of file, and only a stream error fails it.
    while (hashed < limit &&
           (read = std::fread(block.data(), 1, static_cast<size_t>(std::min<uint64_t>(block.size(), limit - hashed)),
                              file)) > 0) {
        md5Update(context, block.data(), read);
        hashed += read;
    }
    return !std::ferror(file);
}

} // namespace

void md5Init(Md5Context* context) {
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void md5Update(Md5Context* context, const void* bytes, size_t length) {
    const auto* input = static_cast<const unsigned char*>(bytes);
    const size_t used = context->count[0] & 63;
    const uint64_t total = ((uint64_t(context->count[1]) << 32) | context->count[0]) + length;
    context->count[0] = static_cast<uint32_t>(total);
    context->count[1] = static_cast<uint32_t>(total >> 32);

    if (used > 0) {
        const size_t fill = 64 - used;
        // Too few bytes to complete the waiting block: all are buffered, so 60 waiting plus 3 new
        // leaves 63.
        if (length < fill) {
            std::memcpy(context->buffer + used, input, length);
            return;
        }
        // With 60 waiting and 10 new, 4 complete the block here and the remaining 6 go to the tail
        // copy below.
        std::memcpy(context->buffer + used, input, fill);
        transformBlocks(context->state, context->buffer, 1);
        input += fill;
        length -= fill;
    }
    // Whole blocks straight from the caller's bytes, without a copy.
    transformBlocks(context->state, input, length / 64);
    // The last length % 64 bytes wait in buffer for the next update or for md5Final.
    std::memcpy(context->buffer, input + (length & ~size_t(63)), length & 63);
}

void md5Final(unsigned char digest[16], Md5Context* context) {
    // The bit length is taken before padding, because the md5Update calls below also add to the
    // count.
    const uint64_t bits = ((uint64_t(context->count[1]) << 32) | context->count[0]) * 8;
    unsigned char tail[72] = {0x80};
    const size_t used = context->count[0] & 63;
    // Padding brings the count to 56 mod 64, so the 8 length bytes end a block. With 3 bytes used
    // it is 53 (one block); with 60 used it is 60 (two blocks). It is at most 64, within tail,
    // whose first byte is 0x80 and whose rest is zero.
    const size_t padding = used < 56 ? 56 - used : 120 - used;
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (8 * i));
    md5Update(context, tail, padding);
    md5Update(context, length, 8);
    for (int i = 0; i < 4; ++i)
        storeLittleEndian(digest + 4 * i, context->state[i]);
    // After this the context needs md5Init before it is used again.
    std::memset(context, 0, sizeof(*context));
}

std::string md5FinalHex(Md5Context* context, bool upperCase) {
    unsigned char digest[16];
    md5Final(digest, context);
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        // High nibble first, so the digest byte 0xA7 becomes "a7" or "A7".
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 15];
    }
    return hex;
}

std::string md5Hex(const void* bytes, size_t length, bool upperCase) {
    Md5Context context;
    md5Init(&context);
    md5Update(&context, bytes, length);
    return md5FinalHex(&context, upperCase);
}

bool md5HexOfFile(const std::string& path, bool upperCase, std::string& hex) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    Md5Context context;
    md5Init(&context);
    uint64_t hashed;
    // With UINT64_MAX the read goes to end of file. The hex is still produced after a read error,
    // but the result is then false.
    const bool complete = hashFile(&context, file, UINT64_MAX, hashed);
    std::fclose(file);
    hex = md5FinalHex(&context, upperCase);
    return complete;
}

bool md5UpdateFromFile(Md5Context* context, const std::string& path, uint64_t length) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint64_t hashed;
    // A short file ends at end of file with hashed below length, which counts as a failure; the
    // context keeps whatever was hashed.
    const bool complete = hashFile(context, file, length, hashed) && hashed == length;
    std::fclose(file);
    return complete;
}

} // namespace zant
