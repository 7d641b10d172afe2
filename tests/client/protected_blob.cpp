// Protected strings: "ZANTDP1:" + base64 of a blob that opens only for this user's key and the
// configured entropy; the lenient base64 reader.

#include "client/common/Base64.h"
#include "client/services/ProtectedBlob.h"

#include <sys/stat.h>

#include "tests/client/ServiceTestEnvironment.h"

using namespace zant;

namespace {

// One row of the lenient-reader table holds the input text, whether decoding succeeds, and the
// bytes expected when it does.
struct DecodeCase {
    const char* text;
    bool ok;
    const char* bytes;
};

const DecodeCase kDecodeCases[] = {
    {"", true, ""},
    {"TWFu", true, "Man"},
    {"TWE=", true, "Ma"},
    {"TQ==", true, "M"},
    {"TQ", true, "M"},                   // padding is not required
    {"TW Fu\r\n\tTWFu", true, "ManMan"}, // blanks and line breaks are skipped
    {"TWE=garbage!", true, "Ma"},        // "=" ends the input
    {"TW-u", false, ""},                 // "-" is not in the standard alphabet
    {"TW_u", false, ""},
    {"TWFuT", true, "Man"}, // leftover bits are dropped
};

TEST(Base64, LenientDecoding) {
    for (const DecodeCase& c : kDecodeCases) {
        // Starts non-empty so the check sees that a success replaces the output and a failure
        // leaves it as it was.
        std::string bytes = "untouched";
        EXPECT_EQ(c.ok, base64Decode(c.text, bytes)) << c.text;
        EXPECT_EQ(c.ok ? std::string(c.bytes) : std::string("untouched"), bytes) << c.text;
    }
}

TEST(Base64, EncodesWithPadding) {
    EXPECT_EQ("", base64Encode(""));
    EXPECT_EQ("TQ==", base64Encode("M"));
    EXPECT_EQ("TWE=", base64Encode("Ma"));
    EXPECT_EQ("TWFu", base64Encode("Man"));
    // These three bytes produce both non-letter characters, '/' and '+', and the length form of
    // the string keeps the zero byte.
    EXPECT_EQ("/+8A", base64Encode(std::string("\xff\xef\x00", 3)));
    // Every byte value from 0 to 255 must survive an encode and decode.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::string back;
    ASSERT_TRUE(base64Decode(base64Encode(all), back));
    EXPECT_EQ(all, back);
}

class ProtectedBlobTest : public ServiceTest {};

TEST_F(ProtectedBlobTest, RoundTrip) {
    const std::string text = "method=google\ntg_rt=abc+/=\n";
    const std::string blob = ProtectedBlob::protect(text);
    ASSERT_TRUE(hasProtectedPrefix(blob));
    // The plain text must not appear anywhere in the protected form.
    EXPECT_EQ(std::string::npos, blob.find(text));
    std::string out;
    EXPECT_EQ(ProtectedBlob::Unprotected, ProtectedBlob::unprotect(blob, out));
    EXPECT_EQ(text, out);
}

TEST_F(ProtectedBlobTest, BodySplitOverLinesOrWithBlanksStillReads) {
    const std::string blob = ProtectedBlob::protect("value");
    // Keeps the 8-character prefix intact, so blanks go into the body only. Every seventh index
    // adds a break: 14 gets a space and tab, 21 a carriage return and line feed.
    std::string spaced = blob.substr(0, 8);
    for (std::size_t i = 8; i < blob.size(); ++i) {
        spaced += blob[i];
        if (i % 7 == 0)
            spaced += (i % 2 ? "\r\n" : " \t");
    }
    std::string out;
    EXPECT_EQ(ProtectedBlob::Unprotected, ProtectedBlob::unprotect(spaced, out));
    EXPECT_EQ("value", out);

    std::string dashed = blob;
    // Index 12 is inside the body, and a '-' there makes the base64 read fail, so the result is
    // Failed and the output is not written.
    dashed.insert(12, "-");
    out = "untouched";
    EXPECT_EQ(ProtectedBlob::Failed, ProtectedBlob::unprotect(dashed, out));
    EXPECT_EQ("untouched", out);
}

TEST_F(ProtectedBlobTest, PrefixDecidesNotProtected) {
    std::string out = "untouched";
    EXPECT_EQ(ProtectedBlob::NotProtected, ProtectedBlob::unprotect("plain text", out));
    EXPECT_EQ(ProtectedBlob::NotProtected, ProtectedBlob::unprotect("zantdp1:AAAA", out));
    EXPECT_EQ(ProtectedBlob::NotProtected, ProtectedBlob::unprotect("ZANTDP1", out));
    // With the exact prefix, anything that does not open is Failed. That covers an empty body, one
    // that decodes to nothing, and one that decodes but was never made by protect.
    EXPECT_EQ(ProtectedBlob::Failed, ProtectedBlob::unprotect("ZANTDP1:", out));
    EXPECT_EQ(ProtectedBlob::Failed, ProtectedBlob::unprotect("ZANTDP1:====", out));
    EXPECT_EQ(ProtectedBlob::Failed,
              ProtectedBlob::unprotect("ZANTDP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", out));
    EXPECT_EQ("untouched", out);
}

TEST_F(ProtectedBlobTest, TamperedBodyFails) {
    const std::string blob = ProtectedBlob::protect("value");
    std::string out;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Stops at the first '=', since padding carries no data.
    for (std::size_t i = 8; i < blob.size() && blob[i] != '='; ++i) {
        // Flips the top bit of the character's six: a bit that always lands in a decoded byte
        // (the low bits of the last character may be padding, which the reader drops).
        std::string tampered = blob;
        // The index XOR 0x20 flips the top bit of the six; for example, 'A' (0) becomes 'g' (32).
        tampered[i] = alphabet[alphabet.find(blob[i]) ^ 0x20];
        EXPECT_EQ(ProtectedBlob::Failed, ProtectedBlob::unprotect(tampered, out)) << i;
    }
}

TEST_F(ProtectedBlobTest, EntropySettingMustMatch) {
    const std::string blob = ProtectedBlob::protect("value");
    // The entropy setting is read when unprotecting, so a different value makes the same blob fail
    // until the setting is put back.
    ClientSettings::getInstance()->set("savedLoginEntropy", "another entropy");
    std::string out;
    EXPECT_EQ(ProtectedBlob::Failed, ProtectedBlob::unprotect(blob, out));
    ClientSettings::getInstance()->set("savedLoginEntropy", "QSXW.PFN.tegam.k7"); // the default
    EXPECT_EQ(ProtectedBlob::Unprotected, ProtectedBlob::unprotect(blob, out));
}

TEST_F(ProtectedBlobTest, OtherKeyFileFails) {
    const std::string blob = ProtectedBlob::protect("value");
    // Points XDG_DATA_HOME at another folder, so unprotect works with a different key file than
    // protect did.
    setenv("XDG_DATA_HOME", (folder.path() + "other-user").c_str(), 1);
    std::string out;
    EXPECT_EQ(ProtectedBlob::Failed, ProtectedBlob::unprotect(blob, out));
}

TEST_F(ProtectedBlobTest, UnusableKeyMeansNoProtection) {
    // The first protect creates the key file; once that file is readable by group and others,
    // protect yields an empty string.
    ProtectedBlob::protect("make the key");
    ASSERT_EQ(0, chmod(keyPath().c_str(), 0644));
    EXPECT_EQ("", ProtectedBlob::protect("value"));
}

} // namespace
