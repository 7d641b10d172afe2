/*
 * Writes a ProjectSettings to the engine log, one line per setting, paths in their stored form and
 * the debugger kind turned into a fixed line by debuggerLine.
 */
#include "player/settings/ProjectSettings.h"

#include "engine/base/Log.h"

namespace {

const char* debuggerLine(int type) {
    // Any value other than the three listed kinds, kDebuggerNone included, prints the "none" line.
    switch (type) {
    case ProjectSettings::kDebuggerLdt:
        return "    debugger: Eclipse LDT";
    case ProjectSettings::kDebuggerCodeIde:
        return "    debugger: Cocos Code IDE";
    case ProjectSettings::kDebuggerStudio:
        return "    debugger: Cocos Studio";
    default:
        return "    debugger: none";
    }
}

} // namespace

void ProjectSettings::dump() const {
    using cocos2d::log;
    log("Project Config:");
    log("    project dir: %s", _projectDir.c_str());
    // An unset writable path prints "-" rather than an empty field.
    log("    writable path: %s", _writablePath.empty() ? "-" : _writablePath.c_str());
    log("    script file: %s", _scriptFile.c_str());
    log("    frame size: %0.0f x %0.0f", _frameSize.width, _frameSize.height);
    log("    frame scale: %0.2f", _frameScale);
    log("    show console: %s", _showConsole ? "YES" : "NO");
    // With the flag on, the log's path stands in both places.
    const std::string logPath = _writeDebugLog ? getDebugLogFullPath() : std::string();
    log("    write debug log: %s (%s)", _writeDebugLog ? logPath.c_str() : "NO", logPath.c_str());
    log("    listen: %s", _bindAddress.c_str());
    log("%s", debuggerLine(_debuggerType));
    log("    add searching path:");
    // One indented line per search path; an empty list prints only the heading.
    for (const std::string& path : _searchPaths) {
        log("        %s", path.c_str());
    }
    log("\n\n");
}
