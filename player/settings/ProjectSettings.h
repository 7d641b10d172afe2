#pragma once

#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

// The player's launch settings: project folder, entry script, writable folder, window frame,
// console and debug-log switches, debugger kind, development ports, listen address and extra
// search paths. A plain value, filled from the command line and written back as one when the
// player starts another copy of itself.
//
// Paths are kept in a stored form: '/' separators and, where possible, relative to the project
// folder through the macro "$(PROJDIR)"; the full paths are produced on demand.
class ProjectSettings {
public:
    // Debugger kinds.
    static constexpr int kDebuggerNone = 0;
    static constexpr int kDebuggerLdt = 1;
    static constexpr int kDebuggerCodeIde = 2;
    static constexpr int kDebuggerStudio = 3;

    // Bits selecting the words of toArguments (0x4 and 0x80 select nothing).
    static constexpr unsigned int kArgWorkdir = 0x1;
    static constexpr unsigned int kArgEntry = 0x2;
    static constexpr unsigned int kArgWritablePath = 0x8;
    static constexpr unsigned int kArgResolution = 0x10;
    static constexpr unsigned int kArgScale = 0x20;
    static constexpr unsigned int kArgConsole = 0x40;
    static constexpr unsigned int kArgDebugLog = 0x100;
    static constexpr unsigned int kArgPosition = 0x200;
    static constexpr unsigned int kArgDebugger = 0x400;
    static constexpr unsigned int kArgListen = 0x800;
    static constexpr unsigned int kArgSearchPath = 0x1000;
    static constexpr unsigned int kArgAll = 0x1FFF;

    static constexpr const char* kProjectDirMacro = "$(PROJDIR)";

    ProjectSettings();

    std::string getProjectDir() const { return _projectDir; }
    void setProjectDir(const std::string& path);

    std::string getScriptFile() const { return _scriptFile; }
    std::string getScriptFilePath() const { return expandProjectPath(_scriptFile); }
    void setScriptFile(const std::string& path);

    std::string getWritablePath() const { return _writablePath; }
    std::string getWritableFullPath() const { return expandProjectPath(_writablePath); }
    void setWritablePath(const std::string& path);

    std::string getPackagePath() const { return _packagePath; }
    void setPackagePath(const std::string& text) { _packagePath = text; }
    void addPackagePath(const std::string& path);
    std::vector<std::string> getPackagePathList() const;
    std::string getExpandedPackagePath() const;

    cocos2d::Size getFrameSize() const { return _frameSize; }
    void setFrameSize(const cocos2d::Size& size);
    bool isFrameLandscape() const { return _frameSize.width > _frameSize.height; }
    bool isFramePortrait() const { return _frameSize.height > _frameSize.width; }
    void makeFrameLandscape();
    void makeFramePortrait();
    void changeFrameOrientation();

    float getFrameScale() const { return _frameScale; }
    void setFrameScale(float scale);

    bool isShowConsole() const { return _showConsole; }
    void setShowConsole(bool show) { _showConsole = show; }
    bool isLoadPrecompiled() const { return _loadPrecompiled; }
    void setLoadPrecompiled(bool load) { _loadPrecompiled = load; }
    bool isWriteDebugLog() const { return _writeDebugLog; }
    void setWriteDebugLog(bool write) { _writeDebugLog = write; }
    std::string getDebugLogFullPath() const;

    cocos2d::Vec2 getWindowPosition() const { return _windowPosition; }
    void setWindowPosition(const cocos2d::Vec2& position) { _windowPosition = position; }

    int getDebuggerType() const { return _debuggerType; }
    void setDebuggerType(int type) { _debuggerType = type; }

    bool isAppMenu() const { return _appMenu; }
    bool isResizeWindow() const { return _resizeWindow; }
    bool isRetinaDisplay() const { return _retinaDisplay; }

    int getConsolePort() const { return _consolePort; }
    void setConsolePort(int port) { _consolePort = port; }
    int getUploadPort() const { return _uploadPort; }
    void setUploadPort(int port) { _uploadPort = port; }

    const std::string& getBindAddress() const { return _bindAddress; }

    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void setSearchPaths(const std::vector<std::string>& paths) { _searchPaths = paths; }

    std::string expandProjectPath(const std::string& path) const;
    std::string collapseProjectPath(const std::string& path) const;

    // True when the project folder and the writable folder exist as folders and the entry
    // script as a file.
    bool validate() const;

    // Reads the options from a command line's words (the first word is looked at too).
    void applyArguments(const std::vector<std::string>& words);
    // The options selected by mask as words, option and value as separate words.
    std::vector<std::string> toArguments(unsigned int mask = kArgAll) const;
    // The same words joined with blanks; a word holding a blank is quoted.
    std::string toCommandLine(unsigned int mask = kArgAll) const;

    // Writes the settings to the engine log.
    void dump() const;

    static bool isAbsolutePath(const std::string& path);

private:
    void normalize();

    std::string _projectDir;
    std::string _scriptFile;
    std::string _packagePath;
    std::string _writablePath;
    cocos2d::Size _frameSize{960.0f, 640.0f};
    float _frameScale = 1.0f;
    bool _showConsole = true;
    bool _loadPrecompiled = false;
    bool _writeDebugLog = false;
    cocos2d::Vec2 _windowPosition;
    int _debuggerType = kDebuggerNone;
    bool _appMenu = true;
    bool _resizeWindow = false;
    bool _retinaDisplay = false;
    std::string _debugLogFile = "debug.log";
    int _consolePort = 6010;
    int _uploadPort = 6020;
    std::string _bindAddress;
    std::vector<std::string> _searchPaths;
};
