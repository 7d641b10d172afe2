#pragma once

// The desktop shell: reads the launch settings (command line and "config.json"), settles the
// project folder and the writable path, prepares the file system, opens the game window with
// the game title and the display scale, starts the TLS warm-up, takes over the window's messages
// and runs the application loop. One instance per process.

#include "player/settings/ProjectSettings.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class AppDelegate;
struct GLFWwindow;

class SimulatorWin {
public:
    // Pixels per inch of the screen (96 at a content scale of 1.0).
    using DensityReader = std::function<int()>;

    static SimulatorWin* getInstance();
    // Null until the first getInstance.
    static SimulatorWin* peekInstance();
    // For tests: deletes the instance (its delegate, its debug log) so that the next getInstance
    // starts afresh.
    static void destroyInstance();

    virtual ~SimulatorWin();

    // The command line as given (argv[0] first), bytes unchanged: UTF-8 on Linux.
    void setArguments(const std::vector<std::string>& arguments) { _arguments = arguments; }
    const std::vector<std::string>& getArguments() const { return _arguments; }
    // Replaces the screen's density reading (tests).
    void setDensityReader(DensityReader reader) { _densityReader = std::move(reader); }

    // The start-up sequence, then the application loop; returns the process exit code.
    int run();
    // The start-up sequence up to the loop; 0 when the loop may start, else the exit code.
    int prepareRun();

    void readProjectConfig(ProjectSettings& settings);
    // Writes the line and a newline to the debug log and flushes it; nothing without a log.
    void writeDebugLog(const char* line);

    virtual void quit();
    virtual void relaunch();
    virtual void openNewInstance();
    virtual void openNewInstanceWithSettings(const ProjectSettings& settings);
    virtual void openProjectWithSettings(const ProjectSettings& settings);
    virtual int getWindowLeft();
    virtual int getWindowTop();

    // The menu bar (view sizes, orientation, zoom, refresh, About) on the player's menus and the
    // listeners that act on its clicks and on dropped project folders (shell/MenuBar.h). The
    // start-up does not build it: the game's own listeners get the window's menu events.
    void setupMenuBar();

    ProjectSettings& getSettings() { return _settings; }
    GLFWwindow* getMainWindow() const { return _mainWindow; }
    AppDelegate* getAppDelegate() const { return _app; }

    // The window caption: "Sơn Hà Mộng".
    static const char* const kGameTitle;

private:
    SimulatorWin() = default;

    bool settleProjectFolder();
    void openDebugLog();
    int screenPixelDensity() const;
    int openGameView(float scale);
    void placeWindow();

    ProjectSettings _settings;
    GLFWwindow* _mainWindow = nullptr;
    AppDelegate* _app = nullptr;
    std::FILE* _debugLog = nullptr;
    std::vector<std::string> _arguments;
    DensityReader _densityReader;
};
