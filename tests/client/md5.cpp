#include "client/updater/Md5.h"

#include "tests/kit/ChildProcess.h"
#include "tests/kit/RandomBytes.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testkit::randomBytes;

struct Vector {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcVectors[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(Md5, RfcVectorsInUpperAndLowerCase) {
    for (const Vector& v : kRfcVectors) {
        const std::string input = v.input;
        EXPECT_EQ(zant::md5Hex(input.data(), input.size(), true), v.digest) << '"' << input << '"';
        EXPECT_EQ(zant::md5Hex(input.data(), input.size(), false), lower(v.digest)) << '"' << input << '"';
    }
}

// Every split of a buffer that crosses block and padding boundaries gives the one-shot digest.
TEST(Md5, UpdatesInPiecesEqualOneUpdate) {
    const std::string bytes = randomBytes(200, 1);
    const std::string whole = zant::md5Hex(bytes.data(), bytes.size(), true);
    for (size_t split = 0; split <= bytes.size(); ++split) {
        zant::Md5Context context;
        zant::md5Init(&context);
        zant::md5Update(&context, bytes.data(), split);
        zant::md5Update(&context, bytes.data() + split, bytes.size() - split);
        unsigned char digest[16];
        zant::md5Final(digest, &context);
        char hex[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02X", digest[i]);
        ASSERT_EQ(hex, whole) << "split at " << split;
    }
}

// Lengths around the 55/56/64-byte padding edges, against the system's md5sum.
TEST(Md5, FileDigestMatchesMd5sum) {
    testkit::TempFolder folder("zant-md5");
    for (size_t size : {size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(3 * 1024 * 1024 + 17)}) {
        const std::string path = folder.write("data.bin", randomBytes(size, static_cast<unsigned>(size)));
        const std::string output = folder.path() + "md5sum-" + std::to_string(size) + ".out";
        ASSERT_EQ(testkit::runProgram({"md5sum", path}, output), 0);
        const std::string expected = testkit::readFile(output).substr(0, 32);
        std::string hex;
        ASSERT_TRUE(zant::md5HexOfFile(path, false, hex));
        EXPECT_EQ(hex, expected) << size << " bytes";
    }
}

// A download that resumes after a partial file goes on from the digest of the file's first bytes.
TEST(Md5, DigestGoesOnFromTheFirstBytesOfAFile) {
    testkit::TempFolder folder("zant-md5");
    const std::string bytes = randomBytes(300 * 1024 + 5, 9);
    const std::string whole = zant::md5Hex(bytes.data(), bytes.size(), true);
    for (size_t prefix : {size_t(0), size_t(1), size_t(64), size_t(65536), size_t(65537), bytes.size()}) {
        const std::string path = folder.write("partial.bin", bytes.substr(0, prefix) + "trailing bytes not hashed");
        zant::Md5Context context;
        zant::md5Init(&context);
        ASSERT_TRUE(zant::md5UpdateFromFile(&context, path, prefix)) << prefix;
        zant::md5Update(&context, bytes.data() + prefix, bytes.size() - prefix);
        EXPECT_EQ(zant::md5FinalHex(&context, true), whole) << prefix;
    }
    const std::string path = folder.write("short.bin", bytes.substr(0, 100));
    zant::Md5Context context;
    zant::md5Init(&context);
    EXPECT_FALSE(zant::md5UpdateFromFile(&context, path, 101));
    EXPECT_FALSE(zant::md5UpdateFromFile(&context, folder.path() + "missing.bin", 1));
}

TEST(Md5, MissingFileIsNotDigested) {
    std::string hex;
    EXPECT_FALSE(zant::md5HexOfFile("/nonexistent/zant/file.zip", true, hex));
}

} // namespace
