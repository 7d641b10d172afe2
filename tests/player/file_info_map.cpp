// The file-info map: names found after removals move members about, a name given twice in a
// loaded file, the bounds on its text and names, which no change may pass, and its memory, which
// stays near its text however often a name is set.

#include "player/runtime/FileInfoMap.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

namespace {

using LoadResult = FileInfoMap::LoadResult;

TEST(FileInfoMap, RemovalsLeaveEveryOtherNameFound) {
    FileInfoMap map;
    for (const char* name : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(map.set(name, "1"));
    EXPECT_TRUE(map.remove("b")); // the last member takes its place
    EXPECT_TRUE(map.remove("e"));
    EXPECT_FALSE(map.remove("b"));
    EXPECT_TRUE(map.set("d", "7"));
    EXPECT_TRUE(map.remove("a"));
    EXPECT_EQ(map.text(), R"({"c":"1","d":"7"})");
    EXPECT_LE(map.text().size(), map.bytes());
    EXPECT_TRUE(map.remove("c"));
    EXPECT_TRUE(map.remove("d"));
    EXPECT_EQ(map.text(), "{}");
}

TEST(FileInfoMap, LoadsAnObjectOnly) {
    struct Case {
        const char* text;
        LoadResult loaded;
        const char* map;
    };
    const Case cases[] = {
        {R"({"x":"1","y":"2","x":"3"})", LoadResult::Loaded, R"({"x":"3","y":"2"})"},
        {R"({"n\u0000ul":"1","odd":[1,{"a":2}],"q\"":null})", LoadResult::Loaded,
         R"({"n\u0000ul":"1","odd":[1,{"a":2}],"q\"":null})"},
        {"[1,2]", LoadResult::NotAnObject, "{}"},
        {"not json", LoadResult::NotAnObject, "{}"},
        {"", LoadResult::NotAnObject, "{}"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text);
        FileInfoMap map;
        map.set("before", "1");
        EXPECT_EQ(map.load(entry.text), entry.loaded);
        EXPECT_EQ(map.text(), entry.map);
        EXPECT_LE(map.text().size(), map.bytes());
    }
}

// Names are added until the next would pass the bound on the text; it is refused and changes
// nothing, a name already there still gets a new time, and a text past the bound is not loaded.
TEST(FileInfoMap, NoChangePassesTheBound) {
    FileInfoMap map;
    const std::string folders(200, 'f');
    int count = 0;
    while (map.set(folders + std::to_string(count), "1700000000"))
        ++count;
    const std::string full = map.text();
    EXPECT_LE(full.size(), FileInfoMap::kMaxBytes);
    EXPECT_GT(full.size() + 250, FileInfoMap::kMaxBytes);
    EXPECT_FALSE(map.set(folders + "new", "1"));
    EXPECT_FALSE(map.set(folders + "0", "1" + std::string(300, '0')));
    EXPECT_EQ(map.text(), full);
    EXPECT_TRUE(map.takeChanged());
    EXPECT_TRUE(map.set(folders + "0", "2"));
    EXPECT_TRUE(map.takeChanged());
    EXPECT_FALSE(map.takeChanged());

    EXPECT_EQ(map.load(full), LoadResult::Loaded);
    EXPECT_EQ(map.text(), full);
    EXPECT_EQ(map.load(full.substr(0, full.size() - 1) + std::string(FileInfoMap::kMaxBytes, ' ') + "}"),
              LoadResult::TooLarge);
    EXPECT_EQ(map.text(), "{}");
    // Numbers written longer than they were read: a text of 4 MiB that would be written as 18.
    std::string array = "[1e20";
    for (int i = 1; i < 1000; ++i)
        array += ",1e20";
    array += "]";
    std::string numbers = "{";
    for (size_t i = 0; numbers.size() < (4u << 20); ++i)
        numbers += "\"" + std::to_string(i) + "\":" + array + ",";
    numbers.back() = '}';
    EXPECT_EQ(map.load(numbers), LoadResult::TooLarge);
    EXPECT_EQ(map.text(), "{}");
}

TEST(FileInfoMap, NoChangePassesTheBoundOnNames) {
    FileInfoMap map;
    for (size_t i = 0; i < FileInfoMap::kMaxNames; ++i)
        ASSERT_TRUE(map.set(std::to_string(i), "1"));
    EXPECT_FALSE(map.set("one more", "1"));
    EXPECT_TRUE(map.set("0", "2"));
    EXPECT_EQ(map.size(), FileInfoMap::kMaxNames);
    const std::string full = map.text();
    EXPECT_EQ(map.load(full), LoadResult::Loaded);
    EXPECT_EQ(map.load(full.substr(0, full.size() - 1) + R"(,"one more":"1"})"), LoadResult::TooLarge);
    EXPECT_EQ(map.size(), 0u);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A tool pushing the same file again and again: the map holds one name, whatever it cost before.
TEST(FileInfoMap, SettingANameAgainCostsNoMemory) {
    FileInfoMap map;
    const std::string name = "src/" + std::string(700, 'n') + ".lua";
    ASSERT_TRUE(map.set(name, "1700000000"));
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(map.set(name, std::to_string(1700000000 + i % 2)));
    const size_t after = mallinfo2().uordblks;
    EXPECT_LT(after > before ? after - before : 0, 1u << 20);
    EXPECT_LT(map.text().size(), 800u);
}
#endif

} // namespace
