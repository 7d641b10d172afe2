/*
 * Tests the engine's Data byte buffer: the shared null value, how copy() takes its own bytes and
 * when it leaves the buffer null, copying from its own bytes, copy and move construction and
 * assignment, handing ownership in with fastSet and back out with takeBuffer, and clear. The
 * helpers build a Data through copy() and read one back as a string, so each test compares text
 * rather than raw pointers.
 */
#include "engine/base/data/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

using cocos2d::Data;

namespace {

// Uses malloc rather than new because the buffer is given to fastSet and, once takeBuffer returns
// it, released with std::free.
unsigned char* mallocCopy(const std::string& text) {
    auto* bytes = static_cast<unsigned char*>(std::malloc(text.size()));
    std::memcpy(bytes, text.data(), text.size());
    return bytes;
}

// A null Data reads as an empty string, so tests need not check for a null pointer before reading.
std::string textOf(const Data& data) {
    return data.isNull() ? std::string() : std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

Data dataOf(const std::string& text) {
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(text.data()), static_cast<ssize_t>(text.size()));
    return data;
}

} // namespace

TEST(Data, NullIsEmpty) {
    EXPECT_TRUE(Data::Null.isNull());
    EXPECT_EQ(Data::Null.getSize(), 0);
    EXPECT_EQ(Data::Null.getBytes(), nullptr);
}

TEST(Data, CopyOwnsItsBytes) {
    // The embedded zero byte is why the length 3 is passed explicitly; changing the source
    // afterwards shows the Data kept its own copy.
    std::string source("a\0b", 3);
    Data data = dataOf(source);
    source[0] = 'x';
    EXPECT_EQ(textOf(data), std::string("a\0b", 3));
}

TEST(Data, CopyOfNothingIsNull) {
    Data data = dataOf("abc");
    // Both a null pointer with a non-zero size and a real pointer with size 0 leave the Data null,
    // even though it held "abc" before.
    data.copy(nullptr, 5);
    EXPECT_TRUE(data.isNull());
    data.copy(reinterpret_cast<const unsigned char*>("abc"), 0);
    EXPECT_TRUE(data.isNull());
}

TEST(Data, CopyFromInsideItself) {
    Data data = dataOf("hello world");
    // The source points into the buffer being replaced: "hello world" + 6 is "world", 5 bytes, and
    // that must survive the old buffer going away.
    data.copy(data.getBytes() + 6, 5);
    EXPECT_EQ(textOf(data), "world");
}

TEST(Data, CopyAndMoveSemantics) {
    Data original = dataOf("payload");
    Data copied(original);
    EXPECT_NE(copied.getBytes(), original.getBytes());
    EXPECT_EQ(textOf(copied), "payload");

    const unsigned char* buffer = original.getBytes();
    // A move keeps the very same buffer pointer and leaves the moved-from Data null.
    Data moved(std::move(original));
    EXPECT_EQ(moved.getBytes(), buffer);
    EXPECT_TRUE(original.isNull());

    Data assigned = dataOf("old");
    assigned = moved;
    EXPECT_EQ(textOf(assigned), "payload");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.getBytes(), buffer);
    EXPECT_TRUE(moved.isNull());

    // Assigning to itself through *& must keep the content intact.
    assigned = *&assigned;
    EXPECT_EQ(textOf(assigned), "payload");
}

TEST(Data, FastSetTakesOwnershipAndTakeBufferGivesItBack) {
    Data data;
    unsigned char* bytes = mallocCopy("owned");
    data.fastSet(bytes, 5);
    EXPECT_EQ(data.getBytes(), bytes);
    EXPECT_EQ(textOf(data), "owned");

    ssize_t size = 0;
    unsigned char* taken = data.takeBuffer(&size);
    EXPECT_EQ(taken, bytes);
    EXPECT_EQ(size, 5);
    EXPECT_TRUE(data.isNull());
    std::free(taken);
}

TEST(Data, ClearFreesAndEmpties) {
    Data data = dataOf("x");
    data.clear();
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getBytes(), nullptr);
}
