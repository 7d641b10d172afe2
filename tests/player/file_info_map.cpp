// The file-info map: names found after removals move members about, a name given twice in a
// loaded file, and the bound on its text, which no change may pass.

#include "player/runtime/FileInfoMap.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

namespace {

std::string copied(const FileInfoMap& map) {
    rapidjson::Document copy;
    static_cast<rapidjson::Value&>(copy) = map.copy(copy.GetAllocator());
    return FileInfoMap::text(copy);
}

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
    EXPECT_EQ(copied(map), map.text());
    EXPECT_LE(map.text().size(), map.bytes());
}

TEST(FileInfoMap, LoadsAnObjectOnly) {
    struct Case {
        const char* text;
        bool loaded;
        const char* map;
    };
    const Case cases[] = {
        {R"({"x":"1","y":"2","x":"3"})", true, R"({"x":"3","y":"2"})"},
        {R"({"n\u0000ul":"1","odd":[1,{"a":2}]})", true, R"({"n\u0000ul":"1","odd":[1,{"a":2}]})"},
        {"[1,2]", false, "{}"},
        {"not json", false, "{}"},
        {"", false, "{}"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text);
        FileInfoMap map;
        map.set("before", "1");
        EXPECT_EQ(map.load(entry.text), entry.loaded);
        EXPECT_EQ(map.text(), entry.map);
    }
}

// Names are added until the next would pass the bound; it is refused and changes nothing, a
// name already there still gets a new time, and a text past the bound is not loaded.
TEST(FileInfoMap, NoChangePassesTheBound) {
    FileInfoMap map;
    const std::string folders(200, 'f');
    int count = 0;
    while (map.set(folders + std::to_string(count), "1700000000"))
        ++count;
    const std::string full = map.text();
    EXPECT_LE(full.size(), FileInfoMap::kMaxBytes);
    EXPECT_GT(full.size() + 250, FileInfoMap::kMaxBytes);
    EXPECT_FALSE(map.fits(folders + "new", "1"));
    EXPECT_EQ(map.text(), full);
    EXPECT_TRUE(map.set(folders + "0", "2"));
    EXPECT_TRUE(map.takeChanged());
    EXPECT_FALSE(map.takeChanged());

    EXPECT_TRUE(map.load(full));
    EXPECT_EQ(map.text(), full);
    EXPECT_FALSE(map.load(full.substr(0, full.size() - 1) + std::string(FileInfoMap::kMaxBytes, ' ') + "}"));
    EXPECT_EQ(map.text(), "{}");
}

} // namespace
