// Launch settings and their command line: words -> settings, settings -> words, the joined
// command line, a round trip through a new copy of the settings, and the log dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "player/settings/ProjectSettings.h"

namespace {

using Words = std::vector<std::string>;
using Fields = std::map<std::string, std::string>;

// Formats a float with "%g", which drops trailing zeros and keeps at most six significant digits,
// so 0.5f gives "0.5", 960.0f gives "960" and 0.333333f gives "0.333333". The expected texts in
// the cases below are written in this form.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Every observable field of the settings, as text, so that a case can say what changes and the
// test can check that nothing else did.
Fields fieldsOf(const ProjectSettings& s) {
    // Each path is wrapped in brackets so empty entries stay visible: {"a", "", "b"} becomes
    // "[a][][b]". A plain join would make an empty entry and a missing one look alike.
    std::string searchPaths;
    for (const std::string& path : s.getSearchPaths()) {
        searchPaths += "[" + path + "]";
    }
    // Comparing two of these maps with EXPECT_EQ reports every differing field in one failure
    // message. The keys below are also the names a case's changes must use.
    return {
        {"projectDir", s.getProjectDir()},
        {"scriptFile", s.getScriptFile()},
        {"writablePath", s.getWritablePath()},
        {"packagePath", s.getPackagePath()},
        {"frameSize", number(s.getFrameSize().width) + "x" + number(s.getFrameSize().height)},
        {"frameScale", number(s.getFrameScale())},
        {"showConsole", s.isShowConsole() ? "on" : "off"},
        {"loadPrecompiled", s.isLoadPrecompiled() ? "on" : "off"},
        {"writeDebugLog", s.isWriteDebugLog() ? "on" : "off"},
        {"debugLogFullPath", s.getDebugLogFullPath()},
        {"windowPosition", number(s.getWindowPosition().x) + "," + number(s.getWindowPosition().y)},
        {"debuggerType", std::to_string(s.getDebuggerType())},
        {"appMenu", s.isAppMenu() ? "on" : "off"},
        {"resizeWindow", s.isResizeWindow() ? "on" : "off"},
        {"retinaDisplay", s.isRetinaDisplay() ? "on" : "off"},
        {"consolePort", std::to_string(s.getConsolePort())},
        {"uploadPort", std::to_string(s.getUploadPort())},
        {"bindAddress", s.getBindAddress()},
        {"searchPaths", searchPaths},
    };
}

struct ParseCase {
    // Also becomes the test name through the name generator passed to each instantiation, so it
    // must be letters, digits and underscores only, and unique within its suite.
    const char* name;
    // Passed to applyArguments exactly as listed; the cases put no program name in front.
    Words words;
    Fields changes; // fields that differ from a fresh record afterwards
};

// Cases print as their names in test failures.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state of its own; every case builds a fresh ProjectSettings in the test body.
class ApplyArguments : public testing::TestWithParam<ParseCase> {};

TEST_P(ApplyArguments, ChangesExactlyTheNamedFields) {
    // Starts from what a fresh record reports, so default values never have to be written into the
    // cases.
    Fields expected = fieldsOf(ProjectSettings());
    for (const auto& [field, value] : GetParam().changes) {
        // Catches a misspelt field name in a case. Without it, operator[] below would add a new
        // key, and the failure would appear as an unrelated map difference instead of naming the
        // key.
        ASSERT_TRUE(expected.count(field)) << field;
        expected[field] = value;
    }
    ProjectSettings settings;
    // All words go in one call, so cases that repeat an option (ResolutionLastOneWins,
    // SearchPathsReplaceEarlierOnes) check the order in which the words take effect.
    settings.applyArguments(GetParam().words);
    // Compares every field at once, so an option that also changes a field its case does not list
    // fails here.
    EXPECT_EQ(fieldsOf(settings), expected);
}

// Option names match only with one dash and exact case, so "--workdir", "-WORKDIR" and "workdir"
// are skipped. "-workdir" also moves the debug log to "<dir>/debug.log", and an entry or writable
// path under it is stored as "$(PROJDIR)/...". "-portrait" swaps the 960x640 frame and
// "-landscape" swaps it back. "-resolution" reads leading digits ("800x600x3" gives 800x600) and
// rejects a missing side, a missing 'x', letters and a sign. "-console" stays on only for
// "enable". "-search-path" splits on ';', keeps leading and inner empty pieces, drops a trailing
// separator, replaces earlier lists and unwraps quoted pieces, turning a doubled backslash inside
// quotes into one.
INSTANTIATE_TEST_SUITE_P(
    Options, ApplyArguments,
    testing::Values(
        ParseCase{"NoWords", {}, {}},
        ParseCase{"ProgramNameAndUnknownWordsAreSkipped",
                  {"zant-client", "--workdir", "/g", "-WORKDIR", "/h", "workdir"},
                  {}},
        ParseCase{"Workdir",
                  {"-workdir", "/home/player/game"},
                  {{"projectDir", "/home/player/game/"}, {"debugLogFullPath", "/home/player/game/debug.log"}}},
        ParseCase{"WorkdirUtf8Unchanged",
                  {"-workdir", "/home/người chơi/Trò chơi"},
                  {{"projectDir", "/home/người chơi/Trò chơi/"},
                   {"debugLogFullPath", "/home/người chơi/Trò chơi/debug.log"}}},
        ParseCase{"WritablePath", {"-writable-path", "/var/tmp/save"}, {{"writablePath", "/var/tmp/save/"}}},
        ParseCase{"WritablePathInsideWorkdir",
                  {"-workdir", "/g", "-writable-path", "/g/save"},
                  {{"projectDir", "/g/"}, {"writablePath", "$(PROJDIR)/save/"}, {"debugLogFullPath", "/g/debug.log"}}},
        ParseCase{
            "Entry",
            {"-workdir", "/g", "-entry", "src/main.lua"},
            {{"projectDir", "/g/"}, {"scriptFile", "$(PROJDIR)/src/main.lua"}, {"debugLogFullPath", "/g/debug.log"}}},
        ParseCase{"AbsoluteEntryOutsideProject",
                  {"-workdir", "/g", "-entry", "/opt/other/main.lua"},
                  {{"projectDir", "/g/"}, {"scriptFile", "/opt/other/main.lua"}, {"debugLogFullPath", "/g/debug.log"}}},
        ParseCase{"Portrait", {"-portrait"}, {{"frameSize", "640x960"}}},
        ParseCase{"PortraitThenLandscape", {"-portrait", "-landscape"}, {}},
        ParseCase{"Resolution", {"-resolution", "1280x720"}, {{"frameSize", "1280x720"}}},
        ParseCase{"ResolutionLeadingDigits", {"-resolution", "800x600x3"}, {{"frameSize", "800x600"}}},
        ParseCase{"ResolutionLastOneWins",
                  {"-resolution", "800x600", "-resolution", "1024x768"},
                  {{"frameSize", "1024x768"}}},
        ParseCase{"ResolutionWithoutHeight", {"-resolution", "1280x"}, {}},
        ParseCase{"ResolutionStartingWithX", {"-resolution", "x720"}, {}},
        ParseCase{"ResolutionWithoutX", {"-resolution", "1280"}, {}},
        ParseCase{"ResolutionNotANumber", {"-resolution", "widexhigh"}, {}},
        ParseCase{"ResolutionNegative", {"-resolution", "-1280x720"}, {}},
        ParseCase{"Scale", {"-scale", "0.5"}, {{"frameScale", "0.5"}}},
        ParseCase{"ScaleAboveOne", {"-scale", "2"}, {{"frameScale", "2"}}}, ParseCase{"ScaleZero", {"-scale", "0"}, {}},
        ParseCase{"ScaleNegative", {"-scale", "-1"}, {}}, ParseCase{"ScaleNotANumber", {"-scale", "half"}, {}},
        ParseCase{"WriteDebugLog",
                  {"-write-debug-log", "run.log"},
                  {{"writeDebugLog", "on"}, {"debugLogFullPath", "run.log"}}},
        ParseCase{"ConsoleEnable", {"-console", "disable", "-console", "enable"}, {}},
        ParseCase{"ConsoleDisable", {"-console", "disable"}, {{"showConsole", "off"}}},
        ParseCase{"ConsoleYesTurnsItOff", {"-console", "yes"}, {{"showConsole", "off"}}},
        ParseCase{"ConsoleIsCaseSensitive", {"-console", "Enable"}, {{"showConsole", "off"}}},
        ParseCase{"Position", {"-position", "100,200"}, {{"windowPosition", "100,200"}}},
        ParseCase{"PositionNegative", {"-position", "-50,20"}, {{"windowPosition", "-50,20"}}},
        ParseCase{"PositionCommaFirst", {"-position", ",200"}, {}},
        ParseCase{"PositionWithoutComma", {"-position", "100"}, {}},
        ParseCase{"DebuggerCodeIde", {"-debugger", "codeide"}, {{"debuggerType", "2"}}},
        ParseCase{"DebuggerStudio", {"-debugger", "studio"}, {{"debuggerType", "3"}}},
        ParseCase{"DebuggerOtherWordKeepsType", {"-debugger", "codeide", "-debugger", "ldt"}, {{"debuggerType", "2"}}},
        ParseCase{"DebuggerIsCaseSensitive", {"-debugger", "Studio"}, {}},
        ParseCase{"Flags",
                  {"-app-menu", "-resize-window", "-retina-display"},
                  {{"resizeWindow", "on"}, {"retinaDisplay", "on"}}},
        ParseCase{"PortTakesNoValue", {"-port", "-retina-display"}, {{"retinaDisplay", "on"}}},
        ParseCase{"Listen", {"-listen", "127.0.0.1"}, {{"bindAddress", "127.0.0.1"}}},
        ParseCase{"SearchPaths", {"-search-path", "res;/opt/art"}, {{"searchPaths", "[res][/opt/art]"}}},
        ParseCase{"SearchPathsKeepInnerEmptyPieces", {"-search-path", "a;;b"}, {{"searchPaths", "[a][][b]"}}},
        ParseCase{"SearchPathsLeadingEmptyPiece", {"-search-path", ";a"}, {{"searchPaths", "[][a]"}}},
        ParseCase{"SearchPathsTrailingSeparatorAddsNothing", {"-search-path", "a;b;"}, {{"searchPaths", "[a][b]"}}},
        ParseCase{
            "SearchPathsReplaceEarlierOnes", {"-search-path", "a", "-search-path", "b"}, {{"searchPaths", "[b]"}}},
        ParseCase{"SearchPathsEmptyValueClears", {"-search-path", "a", "-search-path", ""}, {}},
        ParseCase{"SearchPathsQuotedPiecesAreUnwrapped",
                  {"-search-path", "\"/p/a b\";\"/q\\\\\";plain"},
                  {{"searchPaths", "[/p/a b][/q\\][plain]"}}},
        // A value option takes the next word whatever it looks like.
        ParseCase{"ValueTakesAnOptionLikeWord", {"-scale", "-retina-display"}, {}},
        ParseCase{"ListenTakesAnOptionLikeWord", {"-listen", "-entry", "x"}, {{"bindAddress", "-entry"}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A value option given as the last word changes nothing, while flags before it still take effect.
// These cases run through the same ChangesExactlyTheNamedFields body as the suite above.
INSTANTIATE_TEST_SUITE_P(
    ValueOptionLast, ApplyArguments,
    testing::Values(ParseCase{"Listen", {"-listen"}, {}}, ParseCase{"SearchPath", {"-search-path"}, {}},
                    ParseCase{"Workdir", {"-retina-display", "-workdir"}, {{"retinaDisplay", "on"}}},
                    ParseCase{"ParsingStopsThere", {"-resize-window", "-scale"}, {{"resizeWindow", "on"}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// "-port" takes no value, so "6000" is then an unknown word and is skipped. Both ports therefore
// keep the values a fresh record has, which this test pins at 6010 and 6020.
TEST(ApplyArgumentsLog, PortOptionOnlyLogsTodo) {
    std::vector<std::string> lines;
    // The sink lambda captures lines by reference, so the previous sink must be put back before
    // lines goes out of scope. It is restored straight after the one call, so only that call's
    // output is captured.
    cocos2d::LogSink previous = cocos2d::setLogSink([&](const std::string& line) { lines.push_back(line); });
    ProjectSettings settings;
    settings.applyArguments({"-port", "6000"});
    cocos2d::setLogSink(previous);
    EXPECT_EQ(lines, Words{"TODO:"});
    EXPECT_EQ(settings.getConsolePort(), 6010);
    EXPECT_EQ(settings.getUploadPort(), 6020);
}

struct WordsCase {
    const char* name;
    Words setup; // applied to a fresh record first
    // Bitwise OR of ProjectSettings::kArg* values choosing which options toArguments may write. A
    // selected option whose value it does not write (scale 1, no debugger, debug log off) still
    // yields no words.
    unsigned int mask;
    // Expected words in toArguments' own fixed order, with values in their written form, for
    // example paths expanded from "$(PROJDIR)".
    Words expected;
};

// Cases print as their names in test failures.
void PrintTo(const WordsCase& c, std::ostream* out) {
    *out << c.name;
}

class ToArguments : public testing::TestWithParam<WordsCase> {};

// The setup goes through applyArguments first, so each case also relies on how that stores values;
// for example "0.333333" is stored as that float before toArguments rounds it.
TEST_P(ToArguments, FixedOrderAndFormats) {
    ProjectSettings settings;
    settings.applyArguments(GetParam().setup);
    EXPECT_EQ(settings.toArguments(GetParam().mask), GetParam().expected);
}

// Every option bit at once; used where a case checks the full fixed order.
constexpr unsigned int kAll = ProjectSettings::kArgAll;

// Words come out in this order whatever the setup or bit order: workdir, entry, writable path,
// resolution, scale, debug log, console, position, debugger, listen, search path. Scale is written
// with two decimals ("0.666" gives "0.67") and only when below 1. Position is written only when
// neither coordinate is 0. The debug log path is made absolute against the project, so "run.log"
// becomes "/g/run.log". Each search path is quoted and the quoted pieces are joined with ';'. A
// path ending in a backslash gets one more backslash before the closing quote, which
// applyArguments' unwrapping turns back into one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToArguments,
    testing::Values(
        WordsCase{"Defaults", {}, kAll, {"-resolution", "960x640", "-console", "enable"}},
        // Without an entry the stored "$(PROJDIR)/" expands to the project folder itself.
        WordsCase{"Workdir",
                  {"-workdir", "/g"},
                  kAll,
                  {"-workdir", "/g/", "-entry", "/g/", "-writable-path", "/g/", "-resolution", "960x640", "-console",
                   "enable"}},
        WordsCase{"EveryOption",
                  {"-workdir",    "/g",       "-entry",       "src/main.lua", "-writable-path",   "/var/save",
                   "-resolution", "1280x720", "-scale",       "0.75",         "-write-debug-log", "run.log",
                   "-console",    "disable",  "-position",    "30,40",        "-debugger",        "studio",
                   "-listen",     "0.0.0.0",  "-search-path", "res;/opt/art/"},
                  kAll,
                  {"-workdir",         "/g/",
                   "-entry",           "/g/src/main.lua",
                   "-writable-path",   "/var/save/",
                   "-resolution",      "1280x720",
                   "-scale",           "0.75",
                   "-write-debug-log", "/g/run.log",
                   "-console",         "disable",
                   "-position",        "30,40",
                   "-debugger",        "studio",
                   "-listen",          "0.0.0.0",
                   "-search-path",     "\"res\";\"/opt/art/\""}},
        WordsCase{"OrderDoesNotFollowTheBits",
                  {"-write-debug-log", "/l.log", "-scale", "0.5"},
                  ProjectSettings::kArgConsole | ProjectSettings::kArgDebugLog | ProjectSettings::kArgScale,
                  {"-scale", "0.5", "-write-debug-log", "/l.log", "-console", "enable"}},
        WordsCase{"UnusedBitsSelectNothing", {"-workdir", "/g"}, 0x4 | 0x80, {}}, WordsCase{"NoBits", {}, 0, {}},
        WordsCase{"ScaleHalf", {"-scale", "0.5"}, ProjectSettings::kArgScale, {"-scale", "0.5"}},
        WordsCase{"ScaleThird", {"-scale", "0.333333"}, ProjectSettings::kArgScale, {"-scale", "0.33"}},
        WordsCase{"ScaleQuarter", {"-scale", "0.25"}, ProjectSettings::kArgScale, {"-scale", "0.25"}},
        WordsCase{"ScaleTwoDigitsRounded", {"-scale", "0.666"}, ProjectSettings::kArgScale, {"-scale", "0.67"}},
        WordsCase{"ScaleOneIsNotWritten", {"-scale", "1"}, ProjectSettings::kArgScale, {}},
        WordsCase{"ScaleAboveOneIsNotWritten", {"-scale", "1.5"}, ProjectSettings::kArgScale, {}},
        WordsCase{"ConsoleDisabled", {"-console", "no"}, ProjectSettings::kArgConsole, {"-console", "disable"}},
        WordsCase{"PositionWithZeroXIsNotWritten", {"-position", "0,200"}, ProjectSettings::kArgPosition, {}},
        WordsCase{"PositionWithZeroYIsNotWritten", {"-position", "200,0"}, ProjectSettings::kArgPosition, {}},
        WordsCase{
            "NegativePosition", {"-position", "-1920,15"}, ProjectSettings::kArgPosition, {"-position", "-1920,15"}},
        WordsCase{"DebuggerCodeIde", {"-debugger", "codeide"}, ProjectSettings::kArgDebugger, {"-debugger", "codeide"}},
        WordsCase{"DebuggerNone", {}, ProjectSettings::kArgDebugger, {}},
        WordsCase{"DebugLogOffIsNotWritten", {}, ProjectSettings::kArgDebugLog, {}},
        WordsCase{"SearchPathsQuotedAndJoined",
                  {"-search-path", "a;;/b c"},
                  ProjectSettings::kArgSearchPath,
                  {"-search-path", "\"a\";\"\";\"/b c\""}},
        WordsCase{"SearchPathEndingInBackslashGetsOneMore",
                  {"-search-path", "C:\\res\\"},
                  ProjectSettings::kArgSearchPath,
                  {"-search-path", "\"C:\\res\\\\\""}}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

// Sets fields directly instead of through words, so fractional values reach toArguments. Both
// coordinates are truncated toward zero: 960.7 becomes 960 and -20.5 becomes -20, not -21. The Ldt
// debugger type produces no -debugger word.
TEST(ToArgumentsDirect, FrameAndPositionAreTruncated) {
    ProjectSettings settings;
    settings.setFrameSize(cocos2d::Size(960.7f, 640.2f));
    settings.setWindowPosition(cocos2d::Vec2(100.9f, -20.5f));
    settings.setDebuggerType(ProjectSettings::kDebuggerLdt);
    EXPECT_EQ(settings.toArguments(ProjectSettings::kArgResolution | ProjectSettings::kArgPosition |
                                   ProjectSettings::kArgDebugger),
              (Words{"-resolution", "960x640", "-position", "100,-20"}));
}

struct CommandLineCase {
    const char* name;
    Words setup;
    unsigned int mask;
    // The whole expected line; an empty selection must give "" with no blanks.
    const char* expected;
};

// Cases print as their names in test failures.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class ToCommandLine : public testing::TestWithParam<CommandLineCase> {};

// The line is toArguments' words for the same mask joined with single blanks, so it keeps their
// fixed order.
TEST_P(ToCommandLine, JoinsTheWords) {
    ProjectSettings settings;
    settings.applyArguments(GetParam().setup);
    EXPECT_EQ(settings.toCommandLine(GetParam().mask), GetParam().expected);
}

// In the Workdir case the relative "main.lua" comes out as "/g/main.lua". The search path word,
// already quoted piece by piece by toArguments, is left as it is even though it contains a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToCommandLine,
    testing::Values(CommandLineCase{"Defaults", {}, kAll, "-resolution 960x640 -console enable"},
                    CommandLineCase{"NothingSelected", {}, 0, ""},
                    CommandLineCase{
                        "Workdir",
                        {"-workdir", "/g", "-entry", "main.lua"},
                        kAll,
                        "-workdir /g/ -entry /g/main.lua -writable-path /g/ -resolution 960x640 -console enable"},
                    // A value with a blank would fall apart into two words when the line is read again.
                    CommandLineCase{"ValueWithBlankIsQuoted",
                                    {"-workdir", "/home/p/My Game"},
                                    ProjectSettings::kArgWorkdir | ProjectSettings::kArgConsole,
                                    "-workdir \"/home/p/My Game/\" -console enable"},
                    CommandLineCase{"SearchPathWordIsNotQuotedTwice",
                                    {"-search-path", "/a b;/c"},
                                    ProjectSettings::kArgSearchPath,
                                    "-search-path \"/a b\";\"/c\""}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// A copy of the program started with toArguments' words gets the same settings.
TEST(ArgumentsRoundTrip, NewCopyReadsTheSameSettings) {
    // The inputs cover the forms toArguments has to quote or escape: a UTF-8 folder with a blank,
    // an empty search piece, a piece with a blank, and one ending in a backslash. Each value is
    // also one that toArguments writes back exactly; a scale such as 0.333333 would return as
    // 0.33, and a position with a 0 coordinate would not be written at all.
    ProjectSettings original;
    original.applyArguments({"-workdir",         "/home/người chơi/My Game",
                             "-entry",           "src/main.lua",
                             "-writable-path",   "/var/tmp/save",
                             "-resolution",      "1136x640",
                             "-scale",           "0.5",
                             "-write-debug-log", "/var/log/g.log",
                             "-console",         "disable",
                             "-position",        "-1920,40",
                             "-debugger",        "codeide",
                             "-listen",          "127.0.0.1",
                             "-search-path",     "/art/a b;;C:\\legacy\\;res"});

    ProjectSettings copy;
    // The words are handed over as a vector, so no command-line splitting happens in between. Only
    // toArguments' own quoting and applyArguments' unwrapping are exercised.
    copy.applyArguments(original.toArguments(ProjectSettings::kArgAll));
    // Comparing all fields also covers values derived during parsing, such as debugLogFullPath and
    // the "$(PROJDIR)" forms of the entry and writable path.
    EXPECT_EQ(fieldsOf(copy), fieldsOf(original));
}

// dump writes one log line per entry. With defaults, the stored macro forms print unexpanded, the
// scale has two decimals ("1.00"), the debug log line shows NO with empty parentheses, and the
// last line is two newlines.
TEST(ProjectSettingsDump, DefaultsWrittenToTheLog) {
    std::vector<std::string> lines;
    cocos2d::LogSink previous = cocos2d::setLogSink([&](const std::string& line) { lines.push_back(line); });
    ProjectSettings().dump();
    cocos2d::setLogSink(previous);
    EXPECT_EQ(lines, (Words{
                         "Project Config:",
                         "    project dir: ",
                         "    writable path: $(PROJDIR)/",
                         "    script file: $(PROJDIR)/",
                         "    frame size: 960 x 640",
                         "    frame scale: 1.00",
                         "    show console: YES",
                         "    write debug log: NO ()",
                         "    listen: ",
                         "    debugger: none",
                         "    add searching path:",
                         "\n\n",
                     }));
}

// "-console off" turns the console to NO, as any word other than "enable" does. The relative
// "run.log" appears resolved against "/g/" both before and inside the parentheses. The entry is
// shown in its stored "$(PROJDIR)" form, and each search path gets its own line, indented by eight
// blanks, after the heading.
TEST(ProjectSettingsDump, EverySettingWrittenToTheLog) {
    ProjectSettings settings;
    settings.applyArguments({"-workdir", "/g", "-entry", "main.lua", "-resolution", "1280x720", "-scale", "0.75",
                             "-write-debug-log", "run.log", "-console", "off", "-listen", "127.0.0.1", "-search-path",
                             "a;b"});
    std::vector<std::string> lines;
    cocos2d::LogSink previous = cocos2d::setLogSink([&](const std::string& line) { lines.push_back(line); });
    settings.dump();
    cocos2d::setLogSink(previous);
    EXPECT_EQ(lines, (Words{
                         "Project Config:",
                         "    project dir: /g/",
                         "    writable path: $(PROJDIR)/",
                         "    script file: $(PROJDIR)/main.lua",
                         "    frame size: 1280 x 720",
                         "    frame scale: 0.75",
                         "    show console: NO",
                         "    write debug log: /g/run.log (/g/run.log)",
                         "    listen: 127.0.0.1",
                         "    debugger: none",
                         "    add searching path:",
                         "        a",
                         "        b",
                         "\n\n",
                     }));
}

TEST(ProjectSettingsDump, DebuggerLines) {
    // The debugger entry is the tenth dump line (index 9). A value outside the three named types
    // is printed as "none".
    const std::pair<int, const char*> cases[] = {
        {ProjectSettings::kDebuggerLdt, "    debugger: Eclipse LDT"},
        {ProjectSettings::kDebuggerCodeIde, "    debugger: Cocos Code IDE"},
        {ProjectSettings::kDebuggerStudio, "    debugger: Cocos Studio"},
        {7, "    debugger: none"},
    };
    for (const auto& [type, line] : cases) {
        ProjectSettings settings;
        settings.setDebuggerType(type);
        std::vector<std::string> lines;
        // The sink is installed and removed inside each iteration, so lines holds only this
        // settings object's dump.
        cocos2d::LogSink previous = cocos2d::setLogSink([&](const std::string& l) { lines.push_back(l); });
        settings.dump();
        cocos2d::setLogSink(previous);
        // Guards the index below, so a shorter dump fails the assertion instead of reading past
        // the end.
        ASSERT_GE(lines.size(), 10u);
        EXPECT_EQ(lines[9], line);
    }
}

} // namespace
