// "config.json": where it is found, what each key does, how a second load merges, and what
// bad input leaves behind.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/TestFiles.h"

namespace {

// Each test starts with no RuntimeConfigFile instance, the resource root on _root and only _game
// searched, so the config.json written into _game is the one found. Log lines go into _log.
// TearDown restores the earlier sink and destroys both singletons, so no paths or values carry
// into the next test.
class RuntimeConfigFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Destroyed first, so an instance left by an earlier test or the program cannot keep its
        // values.
        RuntimeConfigFile::destroyInstance();
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(_root.path());
        cocos2d::FileUtils::getInstance()->setSearchPaths({_game.path()});
        // setLogSink hands back the sink it replaces; it is kept so TearDown can put it back.
        _previousSink = cocos2d::setLogSink([this](const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        cocos2d::setLogSink(_previousSink);
        RuntimeConfigFile::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }

    // Writes config.json into the searched game folder and loads a new instance from it.
    RuntimeConfigFile* loadFromSearchPaths(const std::string& json) {
        _game.write("config.json", json);
        // Without this, getInstance would return the existing instance and never read the file
        // just written.
        RuntimeConfigFile::destroyInstance();
        return RuntimeConfigFile::getInstance();
    }

    testkit::TempFolder _root;
    testkit::TempFolder _game;
    std::vector<std::string> _log;
    cocos2d::LogSink _previousSink;
};

// The values with no config file: 960x640, landscape, not on top, name "simulator", ports 6010
// console, 6020 upload and 1024 debug, no bind address and no screen sizes.
void expectDefaults(const RuntimeConfigFile* config) {
    EXPECT_EQ(config->getInitialSize(), cocos2d::Size(960, 640));
    EXPECT_EQ(config->getName(), "simulator");
    EXPECT_EQ(config->getEntryFile(), "");
    EXPECT_TRUE(config->isLandscape());
    EXPECT_FALSE(config->isWindowTop());
    EXPECT_EQ(config->getConsolePort(), 6010);
    EXPECT_EQ(config->getUploadPort(), 6020);
    EXPECT_EQ(config->getDebugPort(), 1024);
    EXPECT_EQ(config->getBindAddress(), "");
    EXPECT_EQ(config->getScreenSizeCount(), 0);
}

TEST_F(RuntimeConfigFileTest, MissingFileKeepsDefaultsSilently) {
    expectDefaults(RuntimeConfigFile::getInstance());
    // A path that does not exist changes no value and, as checked below, logs nothing.
    RuntimeConfigFile::getInstance()->load(_game.path() + "absent/config.json");
    expectDefaults(RuntimeConfigFile::getInstance());
    EXPECT_TRUE(_log.empty());
}

TEST_F(RuntimeConfigFileTest, EveryKeyFromTheSearchPaths) {
    RuntimeConfigFile* config = loadFromSearchPaths(R"json({
        "init_cfg": {"width": 1136, "height": 640, "name": "Zant", "isLandscape": false, "entry": "src/main.lua",
                     "consolePort": 7010, "debugPort": 7011, "uploadPort": 7020, "isWindowTop": true},
        "simulator_screen_size": [{"title": "Wide (1280x720)", "width": 1280, "height": 720},
                                  {"title": "Tall", "width": 720, "height": 1280}]})json");
    EXPECT_EQ(config->getInitialSize(), cocos2d::Size(1136, 640));
    EXPECT_EQ(config->getName(), "Zant");
    EXPECT_FALSE(config->isLandscape());
    EXPECT_EQ(config->getEntryFile(), "src/main.lua");
    EXPECT_EQ(config->getConsolePort(), 7010);
    EXPECT_EQ(config->getDebugPort(), 7011);
    EXPECT_EQ(config->getUploadPort(), 7020);
    EXPECT_TRUE(config->isWindowTop());
    ASSERT_EQ(config->getScreenSizeCount(), 2);
    EXPECT_EQ(config->getScreenSize(0).title, "Wide (1280x720)");
    EXPECT_EQ(config->getScreenSize(0).width, 1280);
    EXPECT_EQ(config->getScreenSize(0).height, 720);
    // Kept as given: no orientation change for the file's own sizes.
    EXPECT_EQ(config->getScreenSize(1).width, 720);
    EXPECT_EQ(config->getScreenSize(1).height, 1280);
    // The parsed document stays reachable after loading, not only the values taken from it.
    EXPECT_TRUE(config->getDocument().HasMember("init_cfg"));
    EXPECT_TRUE(_log.empty());
}

// One init_cfg object as JSON text, with every getter's expected value after it is loaded alone.
struct InitCase {
    const char* name;
    const char* initConfig;
    cocos2d::Size size;
    int consolePort;
    int debugPort;
    int uploadPort;
    const char* title;
    const char* entry;
    bool landscape;
    bool windowTop;
};

// Cases print as their names in test failures.
void PrintTo(const InitCase& c, std::ostream* out) {
    *out << c.name;
}

class InitConfigKeys : public RuntimeConfigFileTest, public testing::WithParamInterface<InitCase> {};

TEST_P(InitConfigKeys, OnlyValuesOfTheRightKindAreTaken) {
    const InitCase& c = GetParam();
    // The case text becomes the value of "init_cfg", so each case tests only the keys it names.
    RuntimeConfigFile* config = loadFromSearchPaths(std::string("{\"init_cfg\": ") + c.initConfig + "}");
    EXPECT_EQ(config->getInitialSize(), c.size);
    EXPECT_EQ(config->getConsolePort(), c.consolePort);
    EXPECT_EQ(config->getDebugPort(), c.debugPort);
    EXPECT_EQ(config->getUploadPort(), c.uploadPort);
    EXPECT_EQ(config->getName(), c.title);
    EXPECT_EQ(config->getEntryFile(), c.entry);
    EXPECT_EQ(config->isLandscape(), c.landscape);
    EXPECT_EQ(config->isWindowTop(), c.windowTop);
}

const cocos2d::Size kDefaultSize(960, 640);

// Width and height are kept only as a pair of positive numbers, and the larger side is stored
// first: 640x960 becomes 960x640 while isLandscape stays true. Yet 2208x1242 with isLandscape
// false is stored as given. A port is taken only when it is a positive whole number that fits a
// signed 32-bit int, so 2147483647 is kept while 2147483648 and 4294967295 are not. Text,
// fractions and booleans given as ports are ignored, and so are names, entries and flags of the
// wrong kind. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitConfigKeys,
    testing::Values(
        InitCase{"PortraitPairIsStoredLandscapeFirst",
                 R"json({"width": 640, "height": 960})json",
                 {960, 640},
                 6010,
                 1024,
                 6020,
                 "simulator",
                 "",
                 true,
                 false},
        InitCase{"SizeIndependentOfOrientationFlag",
                 R"json({"width": 2208, "height": 1242, "isLandscape": false})json",
                 {2208, 1242},
                 6010,
                 1024,
                 6020,
                 "simulator",
                 "",
                 false,
                 false},
        InitCase{"OnlyWidthKeepsTheSize", R"json({"width": 1280})json", kDefaultSize, 6010, 1024, 6020, "simulator", "",
                 true, false},
        InitCase{"OnlyHeightKeepsTheSize", R"json({"height": 720})json", kDefaultSize, 6010, 1024, 6020, "simulator",
                 "", true, false},
        InitCase{"NegativeSideKeepsTheSize", R"json({"width": -1280, "height": 720})json", kDefaultSize, 6010, 1024,
                 6020, "simulator", "", true, false},
        InitCase{"TextSideKeepsTheSize", R"json({"width": "1280", "height": 720})json", kDefaultSize, 6010, 1024, 6020,
                 "simulator", "", true, false},
        InitCase{"ZeroPortsAreIgnored", R"json({"consolePort": 0, "debugPort": 0, "uploadPort": 0})json", kDefaultSize,
                 6010, 1024, 6020, "simulator", "", true, false},
        InitCase{"NegativePortsAreIgnored", R"json({"consolePort": -5, "debugPort": -1, "uploadPort": -6020})json",
                 kDefaultSize, 6010, 1024, 6020, "simulator", "", true, false},
        InitCase{"PortsOutsideSigned32BitAreIgnored",
                 R"json({"consolePort": 2147483648, "debugPort": 4294967295, "uploadPort": 2147483647})json",
                 kDefaultSize, 6010, 1024, 2147483647, "simulator", "", true, false},
        InitCase{"PortsOfOtherKindsAreIgnored",
                 R"json({"consolePort": "7010", "debugPort": 7011.5, "uploadPort": true})json", kDefaultSize, 6010,
                 1024, 6020, "simulator", "", true, false},
        InitCase{"WrongKindsOfTextAndFlagsAreIgnored",
                 R"json({"name": 5, "entry": ["main.lua"], "isLandscape": "false", "isWindowTop": 1})json",
                 kDefaultSize, 6010, 1024, 6020, "simulator", "", true, false},
        InitCase{"Utf8TextsAsGiven", R"json({"name": "Trò chơi", "entry": "mã/main.lua"})json", kDefaultSize, 6010,
                 1024, 6020, "Trò chơi", "mã/main.lua", true, false}),
    [](const testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

// Only A and F survive: each other element is not an object, lacks a title, width or height, has
// one of the wrong kind, or has a negative width.
TEST_F(RuntimeConfigFileTest, ScreenSizeElementsLackingAMemberAreSkipped) {
    RuntimeConfigFile* config = loadFromSearchPaths(R"json({"simulator_screen_size": [
        {"title": "A", "width": 100, "height": 200},
        {"width": 300, "height": 400},
        {"title": "B", "height": 400},
        {"title": "C", "width": 300},
        "not an object",
        {"title": "D", "width": "300", "height": 400},
        {"title": 7, "width": 300, "height": 400},
        {"title": "E", "width": -1, "height": 400},
        {"title": "F", "width": 500, "height": 600}]})json");
    ASSERT_EQ(config->getScreenSizeCount(), 2);
    EXPECT_EQ(config->getScreenSize(0).title, "A");
    EXPECT_EQ(config->getScreenSize(1).title, "F");
    EXPECT_EQ(config->getScreenSize(1).width, 500);
    EXPECT_EQ(config->getScreenSize(1).height, 600);
}

TEST_F(RuntimeConfigFileTest, ALaterLoadOverwritesOnlyWhatItHoldsAndAppendsSizes) {
    const std::string first = _game.write("config.json", R"json({
        "init_cfg": {"width": 1280, "height": 720, "name": "First", "consolePort": 7010, "isWindowTop": true},
        "simulator_screen_size": [{"title": "One", "width": 1, "height": 2}, {"title": "Two", "width": 3, "height": 4}]})json");
    const std::string second = _game.write("other/config.json", R"json({
        "init_cfg": {"name": "Second", "uploadPort": 7020},
        "simulator_screen_size": [{"title": "Three", "width": 5, "height": 6}]})json");

    // getInstance has already read _game's config.json through the search paths, so its two sizes
    // are there before any explicit load.
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    ASSERT_EQ(config->getScreenSizeCount(), 2);
    // Loading the same file again appends its sizes a second time; duplicates are not merged,
    // giving 4.
    config->load(first);
    ASSERT_EQ(config->getScreenSizeCount(), 4);
    EXPECT_EQ(config->getScreenSize(2).title, "One");
    EXPECT_EQ(config->getScreenSize(3).title, "Two");

    // The second file holds only a name, an upload port and one size. The size, console port and
    // window-top flag from the first load stay, and its screen size is appended as the fifth.
    config->load(second);
    EXPECT_EQ(config->getName(), "Second");
    EXPECT_EQ(config->getInitialSize(), cocos2d::Size(1280, 720));
    EXPECT_EQ(config->getConsolePort(), 7010);
    EXPECT_EQ(config->getUploadPort(), 7020);
    EXPECT_TRUE(config->isWindowTop());
    ASSERT_EQ(config->getScreenSizeCount(), 5);
    EXPECT_EQ(config->getScreenSize(4).title, "Three");
    // The document is replaced by the latest file's, so it lacks consolePort even though the value
    // 7010 is still in effect.
    EXPECT_FALSE(config->getDocument()["init_cfg"].HasMember("consolePort"));
}

TEST_F(RuntimeConfigFileTest, ParseErrorIsLoggedAndKeepsEarlierValues) {
    RuntimeConfigFile* config = loadFromSearchPaths(R"json({"init_cfg": {"name": "Kept", "consolePort": 7010}})json");
    const std::string broken = _game.write("broken/config.json", "not json");
    config->load(broken);
    // A file that does not parse gives exactly one log line, with its path and the number the
    // loader reports for this input.
    EXPECT_EQ(_log, std::vector<std::string>{"read json file " + broken + " failed because of 3"});
    EXPECT_EQ(config->getName(), "Kept");
    EXPECT_EQ(config->getConsolePort(), 7010);
    // A failed parse replaces neither the values nor the earlier document.
    EXPECT_EQ(config->getDocument()["init_cfg"]["name"].GetString(), std::string("Kept"));
}

TEST_F(RuntimeConfigFileTest, ParseErrorInTheSearchedFileNamesItsFullPath) {
    loadFromSearchPaths("{\"init_cfg\": ");
    ASSERT_EQ(_log.size(), 1u);
    // rfind at position 0 checks for a prefix: the line must start with the full path of the
    // searched file, whatever number follows.
    EXPECT_EQ(_log[0].rfind("read json file " + _game.path() + "config.json failed because of ", 0), 0u) << _log[0];
    expectDefaults(RuntimeConfigFile::getInstance());
}

TEST_F(RuntimeConfigFileTest, OtherShapesAreIgnoredWithoutHarm) {
    // An empty file, roots that are not objects, and sections of the wrong kind are skipped
    // without a log line, leaving every default.
    for (const char* json : {"", "[1, 2]", "\"text\"", "{\"init_cfg\": [1], \"simulator_screen_size\": {\"a\": 1}}",
                             "{\"init_cfg\": null, \"simulator_screen_size\": 5}"}) {
        expectDefaults(loadFromSearchPaths(json));
    }
    EXPECT_TRUE(_log.empty());
}

// The port setters refuse zero and negative values as loading does, but setInitialSize takes 0x0
// as given.
TEST_F(RuntimeConfigFileTest, SettersGuardPortsAndKeepTheRest) {
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    config->setConsolePort(0);
    config->setUploadPort(-1);
    config->setDebugPort(0);
    EXPECT_EQ(config->getConsolePort(), 6010);
    EXPECT_EQ(config->getUploadPort(), 6020);
    EXPECT_EQ(config->getDebugPort(), 1024);
    config->setConsolePort(1);
    config->setUploadPort(2);
    config->setDebugPort(3);
    EXPECT_EQ(config->getConsolePort(), 1);
    EXPECT_EQ(config->getUploadPort(), 2);
    EXPECT_EQ(config->getDebugPort(), 3);
    config->setInitialSize(cocos2d::Size(0, 0));
    EXPECT_EQ(config->getInitialSize(), cocos2d::Size(0, 0));
    config->setEntryFile("x.lua");
    config->setBindAddress("127.0.0.1");
    EXPECT_EQ(config->getEntryFile(), "x.lua");
    EXPECT_EQ(config->getBindAddress(), "127.0.0.1");
}

// A change made through a setter lives only in the instance; the next instance reads the file
// again, so the entry goes back to the default "" and the file's name returns.
TEST_F(RuntimeConfigFileTest, DestroyInstanceStartsOverFromTheFile) {
    _game.write("config.json", R"json({"init_cfg": {"name": "FromFile"}})json");
    RuntimeConfigFile::destroyInstance();
    RuntimeConfigFile::getInstance()->setEntryFile("changed.lua");
    RuntimeConfigFile::destroyInstance();
    EXPECT_EQ(RuntimeConfigFile::getInstance()->getEntryFile(), "");
    EXPECT_EQ(RuntimeConfigFile::getInstance()->getName(), "FromFile");
}

// getScreenSize checks its index: -1 and one past the end both throw std::out_of_range, with that
// exact message.
TEST_F(RuntimeConfigFileTest, ScreenSizeIndexOutsideTheListIsTheStandardOutOfRangeError) {
    RuntimeConfigFile* config =
        loadFromSearchPaths(R"json({"simulator_screen_size": [{"title": "A", "width": 1, "height": 2}]})json");
    for (int index : {-1, 1}) {
        try {
            config->getScreenSize(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
        }
    }
}

} // namespace
