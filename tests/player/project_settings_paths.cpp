// Stored path forms of the launch settings: separators, the "$(PROJDIR)" macro, expansion,
// package lists, frame orientation and the guarded setters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "player/settings/ProjectSettings.h"

namespace {

// A fresh record stores the entry and writable path as "$(PROJDIR)/". With an empty project folder
// these expand to "", because the macro and its slash both vanish. The debug log path stays the
// relative "debug.log".
TEST(ProjectSettingsPaths, FreshRecordHoldsTheNormalisedEmptyForms) {
    ProjectSettings settings;
    EXPECT_EQ(settings.getProjectDir(), "");
    EXPECT_EQ(settings.getScriptFile(), "$(PROJDIR)/");
    EXPECT_EQ(settings.getWritablePath(), "$(PROJDIR)/");
    EXPECT_EQ(settings.getScriptFilePath(), "");
    EXPECT_EQ(settings.getWritableFullPath(), "");
    EXPECT_EQ(settings.getPackagePath(), "");
    EXPECT_EQ(settings.getDebugLogFullPath(), "debug.log");
}

struct SetterCase {
    const char* name;
    const char* projectDir;   // set first when not null
    const char* scriptFile;   // then this, when not null
    const char* writablePath; // then this, when not null
    // Expected results, checked after the setters run in the fixed order project folder, entry,
    // writable path, so collapsing the later two sees the folder already set. The stored* fields
    // are what the plain getters return; the *FullPath fields are the expanded forms.
    const char* storedProjectDir;
    const char* storedScript;
    const char* scriptFullPath;
    const char* storedWritable;
    const char* writableFullPath;
};

// Cases print as their names in test failures.
void PrintTo(const SetterCase& c, std::ostream* out) {
    *out << c.name;
}

class ProjectSettingsSetters : public testing::TestWithParam<SetterCase> {};

// One record per case; each getter is checked even when its setter was skipped, so a setter that
// disturbs another field fails too.
TEST_P(ProjectSettingsSetters, StoreCollapsedAndExpandToFullPaths) {
    const SetterCase& c = GetParam();
    ProjectSettings settings;
    // A null field skips its setter, so a case can check, for example, a writable path with no
    // project folder at all.
    if (c.projectDir) {
        settings.setProjectDir(c.projectDir);
    }
    if (c.scriptFile) {
        settings.setScriptFile(c.scriptFile);
    }
    if (c.writablePath) {
        settings.setWritablePath(c.writablePath);
    }
    EXPECT_EQ(settings.getProjectDir(), c.storedProjectDir);
    EXPECT_EQ(settings.getScriptFile(), c.storedScript);
    EXPECT_EQ(settings.getScriptFilePath(), c.scriptFullPath);
    EXPECT_EQ(settings.getWritablePath(), c.storedWritable);
    EXPECT_EQ(settings.getWritableFullPath(), c.writableFullPath);
}

// The Windows forms of these cases (C:/game, C:\game\src\main.lua, a drive-less "\game") are
// mapped to Linux: '/' separates, a path is absolute when it starts with '/'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSettingsSetters,
    testing::Values(
        SetterCase{"ProjectFolderGetsTrailingSeparatorAndBecomesWritable", "/home/player/game", nullptr, nullptr,
                   "/home/player/game/", "$(PROJDIR)/", "/home/player/game/", "$(PROJDIR)/", "/home/player/game/"},
        SetterCase{"BackslashesAreSeparatorsToo", "\\home\\player\\game\\", "src\\main.lua", nullptr,
                   "/home/player/game/", "$(PROJDIR)/src/main.lua", "/home/player/game/src/main.lua", "$(PROJDIR)/",
                   "/home/player/game/"},
        SetterCase{"RelativeEntryIsKeptRelativeToTheProject", "/home/player/game/", "src/main.lua", nullptr,
                   "/home/player/game/", "$(PROJDIR)/src/main.lua", "/home/player/game/src/main.lua", "$(PROJDIR)/",
                   "/home/player/game/"},
        SetterCase{"AbsoluteEntryInsideTheProjectIsCollapsed", "/home/player/game", "/home/player/game/src/main.lua",
                   nullptr, "/home/player/game/", "$(PROJDIR)/src/main.lua", "/home/player/game/src/main.lua",
                   "$(PROJDIR)/", "/home/player/game/"},
        SetterCase{"AbsoluteEntryOutsideTheProjectStaysAbsolute", "/home/player/game", "/opt/other/main.lua", nullptr,
                   "/home/player/game/", "/opt/other/main.lua", "/opt/other/main.lua", "$(PROJDIR)/",
                   "/home/player/game/"},
        SetterCase{"ProjectPrefixIsCaseSensitive", "/home/player/game", "/Home/player/game/main.lua", nullptr,
                   "/home/player/game/", "/Home/player/game/main.lua", "/Home/player/game/main.lua", "$(PROJDIR)/",
                   "/home/player/game/"},
        SetterCase{"DriveLetterPathIsRelativeOnLinux", "/home/player/game", "C:/game/main.lua", nullptr,
                   "/home/player/game/", "$(PROJDIR)/C:/game/main.lua", "/home/player/game/C:/game/main.lua",
                   "$(PROJDIR)/", "/home/player/game/"},
        SetterCase{"WritableOutsideTheProjectGetsTrailingSeparator", "/home/player/game", nullptr, "/var/tmp/save",
                   "/home/player/game/", "$(PROJDIR)/", "/home/player/game/", "/var/tmp/save/", "/var/tmp/save/"},
        SetterCase{"WritableInsideTheProjectIsCollapsed", "/home/player/game", nullptr, "/home/player/game/save",
                   "/home/player/game/", "$(PROJDIR)/", "/home/player/game/", "$(PROJDIR)/save/",
                   "/home/player/game/save/"},
        SetterCase{"EmptyWritableFallsBackToTheProject", "/home/player/game", nullptr, "", "/home/player/game/",
                   "$(PROJDIR)/", "/home/player/game/", "$(PROJDIR)/", "/home/player/game/"},
        SetterCase{"RelativeWritableWithoutProjectStaysRelative", nullptr, nullptr, "save", "", "$(PROJDIR)/", "",
                   "$(PROJDIR)/save/", "save/"},
        SetterCase{"MacroFormsAreKeptAsGiven", "/g", "$(PROJDIR)/src/a.lua", "$(PROJDIR)/w/", "/g/",
                   "$(PROJDIR)/src/a.lua", "/g/src/a.lua", "$(PROJDIR)/w/", "/g/w/"},
        SetterCase{"Utf8PathsStayAsTheyAre", "/home/người chơi/trò chơi", "mã/main.lua", nullptr,
                   "/home/người chơi/trò chơi/", "$(PROJDIR)/mã/main.lua", "/home/người chơi/trò chơi/mã/main.lua",
                   "$(PROJDIR)/", "/home/người chơi/trò chơi/"}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// path goes to collapseProjectPath and to expandProjectPath separately; collapsed and expanded are
// the two expected results, not one applied after the other.
struct ProjectPathCase {
    const char* projectDir;
    const char* path;
    const char* collapsed;
    const char* expanded;
};

class ProjectPathForms : public testing::TestWithParam<ProjectPathCase> {};

TEST_P(ProjectPathForms, CollapseAndExpand) {
    const ProjectPathCase& c = GetParam();
    ProjectSettings settings;
    settings.setProjectDir(c.projectDir);
    EXPECT_EQ(settings.collapseProjectPath(c.path), c.collapsed) << c.path;
    EXPECT_EQ(settings.expandProjectPath(c.path), c.expanded) << c.path;
}

// Collapsing needs the folder including its trailing separator as a prefix, so "/gx/a.lua" and
// "/g" stay as they are. A relative path is put under the macro but expands unchanged. Expansion
// replaces "$(PROJDIR)" plus at most one following '/' with the folder, so "$(PROJDIR)a.lua" and
// "$(PROJDIR)/a.lua" both give "/g/a.lua", while "$(PROJDIR)//a.lua" keeps one extra slash. With
// no folder, "$(PROJDIR)/a.lua" becomes "a.lua".
INSTANTIATE_TEST_SUITE_P(Cases, ProjectPathForms,
                         testing::Values(ProjectPathCase{"/g/", "/g/a/b.lua", "$(PROJDIR)/a/b.lua", "/g/a/b.lua"},
                                         ProjectPathCase{"/g/", "/gx/a.lua", "/gx/a.lua", "/gx/a.lua"},
                                         ProjectPathCase{"/g/", "/g", "/g", "/g"},
                                         ProjectPathCase{"/g/", "/", "/", "/"},
                                         ProjectPathCase{"/g/", "a.lua", "$(PROJDIR)/a.lua", "a.lua"},
                                         ProjectPathCase{"/g/", "", "$(PROJDIR)/", "/g/"},
                                         ProjectPathCase{"/g/", "$(PROJDIR)/a.lua", "$(PROJDIR)/a.lua", "/g/a.lua"},
                                         ProjectPathCase{"/g/", "$(PROJDIR)a.lua", "$(PROJDIR)a.lua", "/g/a.lua"},
                                         ProjectPathCase{"/g/", "$(PROJDIR)//a.lua", "$(PROJDIR)//a.lua", "/g//a.lua"},
                                         ProjectPathCase{"", "/abs/a.lua", "/abs/a.lua", "/abs/a.lua"},
                                         ProjectPathCase{"", "$(PROJDIR)/a.lua", "$(PROJDIR)/a.lua", "a.lua"}));

// Before any -write-debug-log, the log sits as "debug.log" inside the project folder; an absolute
// path given afterwards is used unchanged.
TEST(ProjectSettingsPaths, DebugLogIsBesideTheProjectUnlessAbsolute) {
    ProjectSettings settings;
    settings.setProjectDir("/home/player/game");
    EXPECT_EQ(settings.getDebugLogFullPath(), "/home/player/game/debug.log");
    settings.applyArguments({"-write-debug-log", "/var/log/game.log"});
    EXPECT_EQ(settings.getDebugLogFullPath(), "/var/log/game.log");
}

// Each added path is normalised and collapsed like the entry: an empty one is ignored, "lib"
// becomes "$(PROJDIR)/lib", and the backslash in "/g/mods\\more" turns into '/'. The expanded form
// swaps the macro for "/g/" without dropping the slash that follows, hence "/g//lib", and it ends
// in ";;".
TEST(ProjectSettingsPaths, PackagePathsAreCollapsedAndJoined) {
    ProjectSettings settings;
    settings.setProjectDir("/g");
    settings.addPackagePath("");
    EXPECT_EQ(settings.getPackagePath(), "");
    settings.addPackagePath("lib");
    settings.addPackagePath("/opt/pkg");
    settings.addPackagePath("/g/mods\\more");
    EXPECT_EQ(settings.getPackagePath(), "$(PROJDIR)/lib;/opt/pkg;$(PROJDIR)/mods/more");
    EXPECT_EQ(settings.getPackagePathList(),
              (std::vector<std::string>{"$(PROJDIR)/lib", "/opt/pkg", "$(PROJDIR)/mods/more"}));
    EXPECT_EQ(settings.getExpandedPackagePath(), "/g//lib;/opt/pkg;/g//mods/more;;");
}

// setPackagePath keeps the text unnormalised, while the list getter drops empty pieces: "a;;b;"
// reads back as {"a", "b"}.
TEST(ProjectSettingsPaths, RawPackageListIsStoredAsGiven) {
    ProjectSettings settings;
    settings.setPackagePath("a;;b;");
    EXPECT_EQ(settings.getPackagePath(), "a;;b;");
    EXPECT_EQ(settings.getPackagePathList(), (std::vector<std::string>{"a", "b"}));
}

struct ExpandedPackageCase {
    const char* projectDir;
    const char* packages;
    const char* expanded;
};

class ExpandedPackagePath : public testing::TestWithParam<ExpandedPackageCase> {};

// The expected results fit each non-empty piece being written followed by ';', plus one closing
// ';'. So "a;b" gives "a;b;;", and an empty list gives just ";".
TEST_P(ExpandedPackagePath, EndsInTwoSeparatorsWithMacroReplaced) {
    ProjectSettings settings;
    settings.setProjectDir(GetParam().projectDir);
    settings.setPackagePath(GetParam().packages);
    EXPECT_EQ(settings.getExpandedPackagePath(), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandedPackagePath,
    testing::Values(ExpandedPackageCase{"", "", ";"}, ExpandedPackageCase{"", "a;b", "a;b;;"},
                    ExpandedPackageCase{"", "a;b;", "a;b;;"}, ExpandedPackageCase{"", "a\\b", "a/b;;"},
                    ExpandedPackageCase{"/g", "$(PROJDIR)/x;$(PROJDIR)/y", "/g//x;/g//y;;"},
                    // A project folder holding the macro text is inserted once, not expanded again.
                    ExpandedPackageCase{"/tmp/$(PROJDIR)", "$(PROJDIR)/x", "/tmp/$(PROJDIR)//x;;"}));

// landscape and portrait are the expected isFrame* answers; asLandscape and asPortrait are the
// frames after makeFrameLandscape and makeFramePortrait.
struct FrameCase {
    float width;
    float height;
    bool landscape;
    bool portrait;
    cocos2d::Size asLandscape;
    cocos2d::Size asPortrait;
};

class FrameOrientation : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameOrientation, StrictComparisonAndSwaps) {
    const FrameCase& c = GetParam();
    ProjectSettings settings;
    settings.setFrameSize(cocos2d::Size(c.width, c.height));
    EXPECT_EQ(settings.isFrameLandscape(), c.landscape);
    EXPECT_EQ(settings.isFramePortrait(), c.portrait);

    // Each operation works on its own copy of the configured record, so one swap cannot affect the
    // next check.
    ProjectSettings landscape = settings;
    landscape.makeFrameLandscape();
    EXPECT_EQ(landscape.getFrameSize(), c.asLandscape);

    ProjectSettings portrait = settings;
    portrait.makeFramePortrait();
    EXPECT_EQ(portrait.getFrameSize(), c.asPortrait);

    ProjectSettings turned = settings;
    turned.changeFrameOrientation();
    // changeFrameOrientation swaps in every case, even for a square frame. The make* calls swap
    // only when the frame has the other orientation.
    EXPECT_EQ(turned.getFrameSize(), cocos2d::Size(c.height, c.width));
}

// The comparison is strict: 960x640 is landscape because its width is greater, and 800x800 counts
// as neither, so no make* call changes it.
INSTANTIATE_TEST_SUITE_P(Cases, FrameOrientation,
                         testing::Values(FrameCase{960, 640, true, false, {960, 640}, {640, 960}},
                                         FrameCase{640, 960, false, true, {960, 640}, {640, 960}},
                                         FrameCase{800, 800, false, false, {800, 800}, {800, 800}}));

// The same record is reused, so each rejected size or scale must leave the defaults 960x640 and
// 1.0 in place. A zero or negative side and a scale of zero or below are ignored, while 0.25 is
// accepted.
TEST(ProjectSettingsPaths, GuardedSettersKeepTheOldValue) {
    ProjectSettings settings;
    for (const cocos2d::Size& bad : {cocos2d::Size(0, 100), cocos2d::Size(100, 0), cocos2d::Size(-1, 100)}) {
        settings.setFrameSize(bad);
        EXPECT_EQ(settings.getFrameSize(), cocos2d::Size(960, 640));
    }
    for (float bad : {0.0f, -0.5f}) {
        settings.setFrameScale(bad);
        EXPECT_EQ(settings.getFrameScale(), 1.0f);
    }
    settings.setFrameScale(0.25f);
    EXPECT_EQ(settings.getFrameScale(), 0.25f);
}

// Changing the copy's folder and search list leaves the original's values as they were, so the
// copy holds its own values, including the vector.
TEST(ProjectSettingsPaths, CopiesAreIndependent) {
    ProjectSettings original;
    original.setProjectDir("/g");
    original.setSearchPaths({"a"});
    ProjectSettings copy = original;
    copy.setProjectDir("/h");
    copy.setSearchPaths({"b"});
    EXPECT_EQ(original.getProjectDir(), "/g/");
    EXPECT_EQ(original.getSearchPaths(), std::vector<std::string>{"a"});
}

} // namespace
