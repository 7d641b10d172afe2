/*
 * Translates between ProjectSettings and command-line words in both directions. applyArguments
 * walks the words against a table of option names, each entry saying whether it takes the next
 * word as its value and holding the function that stores it. toArguments walks a table of mask
 * bits in a fixed order, letting each selected entry append its option and value, and
 * toCommandLine joins those words into one line. Paths are written as full paths, so another copy
 * of the player reading them back with applyArguments does not depend on the macro form.
 */
#include "player/settings/ProjectSettings.h"

#include "engine/base/Log.h"
#include "player/settings/NumberText.h"
#include "player/settings/PathList.h"

namespace {

// Splits "<a><separator><b>" when the separator is there and not first; false otherwise.
bool splitPair(const std::string& value, char separator, int& first, int& second) {
    // The split is at the first separator; a value without it, or starting with it such as "x720",
    // is rejected and leaves both outputs untouched.
    auto at = value.find(separator);
    if (at == std::string::npos || at == 0) {
        return false;
    }
    first = player::leadingInteger(value.substr(0, at));
    second = player::leadingInteger(value.substr(at + 1));
    return true;
}

bool hasBlank(const std::string& word) {
    // A tab counts as a blank too, so a word holding either is quoted by toCommandLine.
    return word.find_first_of(" \t") != std::string::npos;
}

bool isQuoted(const std::string& word) {
    // A lone '"' has size 1 and is not taken as quoted.
    return word.size() >= 2 && word.front() == '"' && word.back() == '"';
}

} // namespace

void ProjectSettings::applyArguments(const std::vector<std::string>& words) {
    using Apply = void (*)(ProjectSettings&, const std::string&);
    struct Option {
        const char* name;
        bool takesValue;
        Apply apply;
    };
    // The table is a function-local static built once; its lambdas capture nothing, which lets
    // them convert to the plain Apply pointer.
    static const Option options[] = {
        {"-workdir", true,
         [](ProjectSettings& s, const std::string& v) {
             // setProjectDir reruns normalize, which collapses the paths already stored against
             // the new folder; the writable path is copied only while it is empty.
             s.setProjectDir(v);
             if (s._writablePath.empty()) {
                 s.setWritablePath(v);
             }
         }},
        {"-writable-path", true, [](ProjectSettings& s, const std::string& v) { s.setWritablePath(v); }},
        {"-entry", true, [](ProjectSettings& s, const std::string& v) { s.setScriptFile(v); }},
        {"-landscape", false,
         [](ProjectSettings& s, const std::string&) { s.setFrameSize(cocos2d::Size(960.0f, 640.0f)); }},
        {"-portrait", false,
         [](ProjectSettings& s, const std::string&) { s.setFrameSize(cocos2d::Size(640.0f, 960.0f)); }},
        {"-resolution", true,
         [](ProjectSettings& s, const std::string& v) {
             int width = 0;
             int height = 0;
             // A value without 'x' is skipped, and a parsed side of zero or less is then dropped
             // by setFrameSize.
             if (splitPair(v, 'x', width, height)) {
                 s.setFrameSize(cocos2d::Size(static_cast<float>(width), static_cast<float>(height)));
             }
         }},
        {"-scale", true, [](ProjectSettings& s, const std::string& v) { s.setFrameScale(player::leadingDecimal(v)); }},
        {"-write-debug-log", true,
         [](ProjectSettings& s, const std::string& v) {
             // The log name is stored as given, without normalize; getDebugLogFullPath resolves a
             // relative name against the project folder when asked.
             s._debugLogFile = v;
             s._writeDebugLog = true;
         }},
        {"-console", true, [](ProjectSettings& s, const std::string& v) { s._showConsole = (v == "enable"); }},
        {"-position", true,
         [](ProjectSettings& s, const std::string& v) {
             int x = 0;
             int y = 0;
             // A value without ',' leaves the window position unchanged.
             if (splitPair(v, ',', x, y)) {
                 s._windowPosition = cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y));
             }
         }},
        {"-debugger", true,
         [](ProjectSettings& s, const std::string& v) {
             // Only two names are recognised; any other value, "none" included, keeps the current
             // debugger kind, and kDebuggerLdt is never set from here.
             if (v == "codeide") {
                 s._debuggerType = kDebuggerCodeIde;
             } else if (v == "studio") {
                 s._debuggerType = kDebuggerStudio;
             }
         }},
        {"-app-menu", false, [](ProjectSettings& s, const std::string&) { s._appMenu = true; }},
        {"-resize-window", false, [](ProjectSettings& s, const std::string&) { s._resizeWindow = true; }},
        {"-retina-display", false, [](ProjectSettings& s, const std::string&) { s._retinaDisplay = true; }},
        {"-port", false, [](ProjectSettings&, const std::string&) { cocos2d::log("TODO:"); }},
        {"-listen", true, [](ProjectSettings& s, const std::string& v) { s._bindAddress = v; }},
        // A copy of this program started with our own toArguments gets the quoted form as one
        // word, with no command-line parser in between to take the quotes off.
        {"-search-path", true,
         [](ProjectSettings& s, const std::string& v) {
             // Each -search-path replaces the whole list rather than adding to it; pieces come
             // from player::splitKeepingInnerEmpty and each has its quoting removed.
             s._searchPaths.clear();
             for (const std::string& piece : player::splitKeepingInnerEmpty(v)) {
                 s._searchPaths.push_back(player::unquoteArgument(piece));
             }
         }},
    };

    // Every word, the first included, is matched against exact option names; unknown words are
    // skipped, and a repeated option is simply applied again in order.
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const Option& option : options) {
            if (words[i] != option.name) {
                continue;
            }
            // Flag options get an empty value and never consume the following word.
            if (!option.takesValue) {
                option.apply(*this, std::string());
                break;
            }
            // A value option given as the last word ends parsing without effect.
            if (i + 1 >= words.size()) {
                return;
            }
            // The pre-increment makes the outer loop skip the value word, so a value that looks
            // like an option name is not read as one.
            option.apply(*this, words[++i]);
            break;
        }
    }
}

std::vector<std::string> ProjectSettings::toArguments(unsigned int mask) const {
    using Emit = void (*)(const ProjectSettings&, std::vector<std::string>&);
    struct Group {
        unsigned int bit;
        Emit emit;
    };
    // Written in this order whatever the order of the bits.
    static const Group groups[] = {
        {kArgWorkdir, [](const ProjectSettings& s, std::vector<std::string>& w) {
             if (!s._projectDir.empty()) {
                 w.insert(w.end(), {"-workdir", s._projectDir});
             }
         }},
        {kArgEntry, [](const ProjectSettings& s, std::vector<std::string>& w) {
             // Entry and writable path are written expanded, so the reading copy needs no macro to
             // resolve them.
             std::string path = s.getScriptFilePath();
             if (!path.empty()) {
                 w.insert(w.end(), {"-entry", path});
             }
         }},
        {kArgWritablePath, [](const ProjectSettings& s, std::vector<std::string>& w) {
             std::string path = s.getWritableFullPath();
             if (!path.empty()) {
                 w.insert(w.end(), {"-writable-path", path});
             }
         }},
        {kArgResolution, [](const ProjectSettings& s, std::vector<std::string>& w) {
             // Resolution is always written, each side through player::truncateToInt: 960.0 by
             // 640.0 gives "960x640".
             w.insert(w.end(), {"-resolution", std::to_string(player::truncateToInt(s._frameSize.width)) + "x"
                                                   + std::to_string(player::truncateToInt(s._frameSize.height))});
         }},
        {kArgScale, [](const ProjectSettings& s, std::vector<std::string>& w) {
             // Only a scale below 1 is written.
             if (s._frameScale < 1.0f) {
                 w.insert(w.end(), {"-scale", player::formatScale(s._frameScale)});
             }
         }},
        {kArgDebugLog, [](const ProjectSettings& s, std::vector<std::string>& w) {
             if (s._writeDebugLog) {
                 w.insert(w.end(), {"-write-debug-log", s.getDebugLogFullPath()});
             }
         }},
        {kArgConsole, [](const ProjectSettings& s, std::vector<std::string>& w) {
             // Console is always written, as "enable" or "disable", which matches -console turning
             // the console on only for "enable".
             w.insert(w.end(), {"-console", s._showConsole ? "enable" : "disable"});
         }},
        {kArgPosition, [](const ProjectSettings& s, std::vector<std::string>& w) {
             if (s._windowPosition.x != 0.0f && s._windowPosition.y != 0.0f) {
                 w.insert(w.end(), {"-position", std::to_string(player::truncateToInt(s._windowPosition.x)) + ","
                                                     + std::to_string(player::truncateToInt(s._windowPosition.y))});
             }
         }},
        {kArgDebugger, [](const ProjectSettings& s, std::vector<std::string>& w) {
             // kDebuggerNone and kDebuggerLdt write nothing.
             if (s._debuggerType == kDebuggerCodeIde) {
                 w.insert(w.end(), {"-debugger", "codeide"});
             } else if (s._debuggerType == kDebuggerStudio) {
                 w.insert(w.end(), {"-debugger", "studio"});
             }
         }},
        {kArgListen, [](const ProjectSettings& s, std::vector<std::string>& w) {
             if (!s._bindAddress.empty()) {
                 w.insert(w.end(), {"-listen", s._bindAddress});
             }
         }},
        {kArgSearchPath, [](const ProjectSettings& s, std::vector<std::string>& w) {
             if (s._searchPaths.empty()) {
                 return;
             }
             std::string list;
             for (const std::string& path : s._searchPaths) {
                 // Each path is quoted by player::quoteArgument and all are joined with ';' into a
                 // single word, which -search-path splits and unquotes.
                 list += (list.empty() ? "" : ";") + player::quoteArgument(path);
             }
             w.insert(w.end(), {"-search-path", list});
         }},
    };

    std::vector<std::string> words;
    // The table order, not the bit order, fixes the word order; bits without an entry select
    // nothing.
    for (const Group& group : groups) {
        if (mask & group.bit) {
            group.emit(*this, words);
        }
    }
    return words;
}

// A word holding a blank is quoted so that it comes back as one word; the search-path word
// is quoted already.
std::string ProjectSettings::toCommandLine(unsigned int mask) const {
    std::string line;
    for (const std::string& word : toArguments(mask)) {
        line += ' ';
        line += (hasBlank(word) && !isQuoted(word)) ? player::quoteArgument(word) : word;
    }
    // Every word was preceded by a blank, so the leading one is cut here; for no words
    // find_first_not_of gives npos and the line stays empty.
    line.erase(0, line.find_first_not_of(' '));
    return line;
}
