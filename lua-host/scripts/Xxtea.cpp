/*
 * Encrypts and decrypts byte buffers with XXTEA over little-endian 32-bit words. Encryption packs
 * the data into words, zero-filling the last one, appends the plaintext length as one more word,
 * and runs the rounds. Decryption reverses the rounds, accepts the last word only when it fits the
 * buffer, and cuts the plaintext to that length. Both directions turn the key into four words the
 * same way.
 */
#include "lua-host/scripts/Xxtea.h"

#include <cstdint>

namespace cocos2d {

namespace {

constexpr uint32_t kDelta = 0x9e3779b9u;

using Key = uint32_t[4];

// Reads at most `available` bytes, so a trailing partial word is zero-filled: final bytes 01 02
// give 0x00000201.
uint32_t readWordLE(const unsigned char* p, size_t available) {
    uint32_t w = 0;
    for (size_t i = 0; i < 4 && i < available; ++i) {
        w |= static_cast<uint32_t>(p[i]) << (8 * i);
    }
    return w;
}

void writeWordLE(uint32_t w, unsigned char* p) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(w >> (8 * i));
    }
}

// Missing bytes (short data or short key) read as zero.
std::vector<uint32_t> toWords(const unsigned char* data, size_t size) {
    // Rounds up: 5 bytes make two words.
    std::vector<uint32_t> words((size + 3) / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = readWordLE(data + 4 * i, size - 4 * i);
    }
    return words;
}

void toKey(const unsigned char* key, size_t keySize, Key out) {
    unsigned char padded[16] = {};
    for (size_t i = 0; i < 16 && i < keySize; ++i) {
        padded[i] = key[i];
    }
    for (int i = 0; i < 4; ++i) {
        out[i] = readWordLE(padded + 4 * i, 4);
    }
}

inline uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, uint32_t p, uint32_t e, const Key k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encryptWords(std::vector<uint32_t>& v, const Key k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    // Fewer words get more rounds: 2 words run 6 + 26 = 32 rounds, 60 or more words run only 6. n
    // is at least 1 because xxteaEncrypt always appends the length word.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            z = v[p] += mix(y, z, sum, p, e, k);
        }
        const uint32_t y = v[0];
        z = v[n - 1] += mix(y, z, sum, p, e, k);
    }
}

void decryptWords(std::vector<uint32_t>& v, const Key k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    uint32_t rounds = 6 + 52 / n;
    // sum starts at the value encryption ended on and loses kDelta after each round, while p walks
    // the words downward.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mix(y, z, sum, p, e, k);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mix(y, z, sum, p, e, k);
        sum -= kDelta;
    }
}

} // namespace

std::vector<unsigned char> xxteaEncrypt(const unsigned char* data, size_t size, const unsigned char* key,
                                        size_t keySize) {
    std::vector<uint32_t> words = toWords(data, size);
    // The length word lets decryption drop the zero padding. Sizes above 32 bits are cut by the
    // cast.
    words.push_back(static_cast<uint32_t>(size));
    Key k;
    toKey(key, keySize, k);
    encryptWords(words, k);
    std::vector<unsigned char> out(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        writeWordLE(words[i], out.data() + 4 * i);
    }
    return out;
}

XxteaResult xxteaDecrypt(const unsigned char* data, size_t size, const unsigned char* key, size_t keySize) {
    XxteaResult result;
    // Below two words there is no room for both data and a length word, so the status stays
    // TooShort.
    if (size < 8) {
        return result;
    }
    std::vector<uint32_t> words = toWords(data, size);
    Key k;
    toKey(key, keySize, k);
    decryptWords(words, k);
    const uint64_t n = words.size();
    const uint64_t length = words.back();
    // Accepts a length in [4n-7, 4n-4], because the data words hold at most 3 padding bytes. With
    // n = 4, lengths 9 to 12 pass. The 64-bit arithmetic keeps 4 * n from wrapping.
    if (length + 7 < 4 * n || length > 4 * n - 4) {
        result.status = XxteaStatus::BadLength;
        return result;
    }
    result.plaintext.resize(static_cast<size_t>(length));
    for (size_t i = 0; i < result.plaintext.size(); ++i) {
        result.plaintext[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    }
    result.status = XxteaStatus::Ok;
    return result;
}

} // namespace cocos2d
