// Menu texts from the "lang" file: lookups, fallbacks to the key, and a load that happens once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "player/settings/MenuStringTable.h"
#include "tests/kit/TestFiles.h"

namespace {

using Lines = std::vector<std::string>;

// The resource root and search paths point at two temporary folders, so "lang" resolves only to a
// file the test writes. Log lines go into _log through a sink, and the previous sink is restored
// afterwards.
class MenuStringTableTest : public testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(_root.path());
        cocos2d::FileUtils::getInstance()->setSearchPaths({_texts.path()});
        _previousSink = cocos2d::setLogSink([this](const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        cocos2d::setLogSink(_previousSink);
        // Destroying FileUtils drops the temporary search paths set in SetUp, so the next test
        // starts from its own.
        cocos2d::FileUtils::destroyInstance();
    }

    testkit::TempFolder _root;
    testkit::TempFolder _texts;
    Lines _log;
    cocos2d::LogSink _previousSink;
};

struct LookupCase {
    const char* language;
    const char* key;
    const char* text;
};

// "zh" is not an object, and the values under "ko" are not strings. Lookups in both fall back to
// the key.
const char* const kTexts = R"({
    "en": {"VIEW_MENU": "View", "ABOUT": "About"},
    "vi": {"VIEW_MENU": "Xem", "ZOOM": "Thu phóng"},
    "zh": "not an object",
    "ko": {"VIEW_MENU": 5, "ABOUT": null}
})";

TEST_F(MenuStringTableTest, LookupsFallBackToTheKey) {
    _texts.write("lang", kTexts);
    MenuStringTable table("lang");
    // A language missing from the file, or one in a different case such as "EN", returns the key.
    // So does a key missing from its language. An empty key comes back empty. None of these
    // lookups log anything.
    const LookupCase cases[] = {
        {"en", "VIEW_MENU", "View"},
        {"en", "ABOUT", "About"},
        {"vi", "VIEW_MENU", "Xem"},
        {"vi", "ZOOM", "Thu phóng"},
        {"vi", "ABOUT", "ABOUT"},
        {"fr", "VIEW_MENU", "VIEW_MENU"},
        {"EN", "VIEW_MENU", "VIEW_MENU"},
        {"zh", "VIEW_MENU", "VIEW_MENU"},
        {"ko", "VIEW_MENU", "VIEW_MENU"},
        {"ko", "ABOUT", "ABOUT"},
        {"", "", ""},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(table.getString(c.language, c.key), c.text) << c.language << "/" << c.key;
    }
    EXPECT_TRUE(_log.empty());
}

// Two lookups produce one warning, so a missing file is looked for once per table.
TEST_F(MenuStringTableTest, MissingFileWarnsOnceAndGivesKeys) {
    MenuStringTable table("lang");
    EXPECT_EQ(table.getString("en", "VIEW_MENU"), "VIEW_MENU");
    EXPECT_EQ(table.getString("vi", "ZOOM"), "ZOOM");
    EXPECT_EQ(_log, Lines{"[WARNING]:not find lang"});
}

TEST_F(MenuStringTableTest, BadFileWarnsOnceAndGivesKeys) {
    // The JSON is cut off before its closing braces, so it fails to parse.
    _texts.write("lang", "{\"en\": {\"VIEW_MENU\": \"View\"");
    MenuStringTable table("lang");
    EXPECT_EQ(table.getString("en", "VIEW_MENU"), "VIEW_MENU");
    EXPECT_EQ(table.getString("en", "ABOUT"), "ABOUT");
    ASSERT_EQ(_log.size(), 1u);
    // Only the prefix is checked, because the parser's reason text follows it.
    EXPECT_EQ(_log[0].rfind("[WARNING]:read json file lang failed because of ", 0), 0u) << _log[0];
}

// Text that parses but has a root other than an object, and empty text, gives keys without any
// warning.
TEST_F(MenuStringTableTest, OtherRootsGiveKeys) {
    for (const char* text : {"", "[\"en\"]", "\"en\"", "null"}) {
        _texts.write("lang", text);
        // A new table is made for each text, since a table reads its file only once.
        MenuStringTable table("lang");
        EXPECT_EQ(table.getString("en", "VIEW_MENU"), "VIEW_MENU") << text;
    }
    EXPECT_TRUE(_log.empty());
}

// Once a table has tried to load, later changes to the file are ignored, both after a failed load
// and after a successful one.
TEST_F(MenuStringTableTest, FileIsReadOnceEvenAfterAFailure) {
    MenuStringTable table("lang");
    EXPECT_EQ(table.getString("en", "VIEW_MENU"), "VIEW_MENU");
    _texts.write("lang", kTexts);
    EXPECT_EQ(table.getString("en", "VIEW_MENU"), "VIEW_MENU");

    MenuStringTable loaded("lang");
    EXPECT_EQ(loaded.getString("en", "VIEW_MENU"), "View");
    _texts.write("lang", R"({"en": {"VIEW_MENU": "Changed"}})");
    EXPECT_EQ(loaded.getString("en", "VIEW_MENU"), "View");
}

// The shared table finds "lang" through the search paths, and each call returns the same instance.
TEST_F(MenuStringTableTest, SharedTableReadsTheLangFileThroughTheSearchPaths) {
    _texts.write("lang", kTexts);
    EXPECT_EQ(MenuStringTable::getInstance()->getString("vi", "VIEW_MENU"), "Xem");
    EXPECT_EQ(MenuStringTable::getInstance(), MenuStringTable::getInstance());
}

} // namespace
