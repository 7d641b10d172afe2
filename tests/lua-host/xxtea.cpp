/*
 * Tests the XXTEA helpers through thin byte-vector wrappers. Encryption pads the plaintext up to
 * whole 4-byte words and adds one more word. Decryption answers a status together with the
 * recovered bytes. The parameterised suite round-trips several plaintext lengths and key sizes.
 * The single tests pin the edge cases: an empty plaintext, zero-padding of short keys, the 16-byte
 * key cut-off, and the statuses given for a wrong key, a truncated ciphertext and inputs under two
 * words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua-host/scripts/Xxtea.h"

using cocos2d::xxteaDecrypt;
using cocos2d::xxteaEncrypt;
using cocos2d::XxteaStatus;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Reinterprets the std::string bytes as unsigned char so that embedded zero bytes and bytes above
// 0x7f pass through unchanged.
Bytes encrypt(const std::string& plain, const std::string& key) {
    return xxteaEncrypt(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                        reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

cocos2d::XxteaResult decrypt(const Bytes& cipher, const std::string& key) {
    return xxteaDecrypt(cipher.data(), cipher.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

struct RoundTrip {
    const char* name;
    std::string plain;
    std::string key;
};

class XxteaRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(XxteaRoundTrip, DecryptsWhatWasEncrypted) {
    const RoundTrip& row = GetParam();
    const Bytes cipher = encrypt(row.plain, row.key);
    EXPECT_EQ(cipher.size() % 4, 0u);
    // For example, "abcde" is 5 bytes, which pads to 8, plus 4 gives 12. "x" gives 4 plus 4, which
    // is 8.
    EXPECT_EQ(cipher.size(), (row.plain.size() + 3) / 4 * 4 + 4);
    const auto result = decrypt(cipher, row.key);
    ASSERT_EQ(result.status, XxteaStatus::Ok);
    EXPECT_EQ(result.plaintext, bytesOf(row.plain));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, XxteaRoundTrip,
    ::testing::Values(RoundTrip{"one_byte", "x", "0123456789abcdef"}, RoundTrip{"word", "abcd", "0123456789abcdef"},
                      RoundTrip{"five", "abcde", "0123456789abcdef"},
                      RoundTrip{"script", "return 1 + 2 -- a longer chunk of script text", "0123456789abcdef"},
                      RoundTrip{"binary", std::string("\0\x01\xff\x80zz", 6), "0123456789abcdef"},
                      RoundTrip{"short_key", "print('hi')", "k"},
                      RoundTrip{"long_key", "print('hi')", "0123456789abcdef-and-more"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 4-byte result is under the two-word minimum, so decryption answers TooShort with no
// plaintext.
TEST(Xxtea, EmptyPlaintextIsOneWordThatDecryptsToNothing) {
    const Bytes cipher = encrypt("", "0123456789abcdef");
    EXPECT_EQ(cipher.size(), 4u);
    const auto result = decrypt(cipher, "0123456789abcdef");
    EXPECT_EQ(result.status, XxteaStatus::TooShort);
    EXPECT_TRUE(result.plaintext.empty());
}

// A 3-byte key behaves exactly like the same 3 bytes followed by 13 zero bytes.
TEST(Xxtea, ShortKeyIsPaddedWithZeroBytes) {
    const Bytes cipher = encrypt("some script", "abc");
    const auto padded = decrypt(cipher, std::string("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    ASSERT_EQ(padded.status, XxteaStatus::Ok);
    EXPECT_EQ(padded.plaintext, bytesOf("some script"));
}

// The key bytes after the 16th are ignored, so the longer key and its 16-byte prefix decrypt
// alike.
TEST(Xxtea, OnlyTheFirstSixteenKeyBytesCount) {
    const Bytes cipher = encrypt("some script", "0123456789abcdefXYZ");
    const auto cut = decrypt(cipher, "0123456789abcdef");
    ASSERT_EQ(cut.status, XxteaStatus::Ok);
    EXPECT_EQ(cut.plaintext, bytesOf("some script"));
}

// A wrong key gives a BadLength status rather than Ok with garbled plaintext.
TEST(Xxtea, WrongKeyIsReportedAsBadLength) {
    const Bytes cipher = encrypt("a script long enough to have several words", "right key");
    EXPECT_EQ(decrypt(cipher, "wrong key").status, XxteaStatus::BadLength);
}

// Every size from 0 to 7 answers TooShort and an empty plaintext, whatever the bytes are.
TEST(Xxtea, CiphertextShorterThanTwoWordsYieldsNothing) {
    for (size_t size = 0; size < 8; ++size) {
        const Bytes cipher(size, 0x41);
        const auto result = decrypt(cipher, "key");
        EXPECT_EQ(result.status, XxteaStatus::TooShort) << size;
        EXPECT_TRUE(result.plaintext.empty()) << size;
    }
}

// Dropping the last word makes an otherwise valid ciphertext answer BadLength.
TEST(Xxtea, TruncatedCiphertextIsRejected) {
    Bytes cipher = encrypt("a script long enough to have several words", "key");
    cipher.resize(cipher.size() - 4);
    EXPECT_EQ(decrypt(cipher, "key").status, XxteaStatus::BadLength);
}

} // namespace
