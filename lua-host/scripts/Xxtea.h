#pragma once

#include <cstddef>
#include <vector>

namespace cocos2d {

// XXTEA (corrected block TEA) over whole scripts and archives. The plaintext length travels in
// the last word, so a decrypted buffer can be cut back to its exact size.
enum class XxteaStatus {
    Ok,        // plaintext recovered
    TooShort,  // fewer than 8 ciphertext bytes: nothing that could hold a length word
    BadLength, // the length word is out of range: corrupted data or the wrong key
};

struct XxteaResult {
    XxteaStatus status = XxteaStatus::TooShort;
    std::vector<unsigned char> plaintext;
};

// Keys shorter than 16 bytes are padded with zero bytes, longer ones are cut to 16.
std::vector<unsigned char> xxteaEncrypt(const unsigned char* data, size_t size, const unsigned char* key,
                                        size_t keySize);
XxteaResult xxteaDecrypt(const unsigned char* data, size_t size, const unsigned char* key, size_t keySize);

} // namespace cocos2d
