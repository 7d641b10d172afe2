#pragma once

// The development runtime's registry: keeps a copy of the launch settings and prepares the
// search paths for the project, holds the runtimes by type, picks the one that fits the entry
// file, and starts either the development servers with the waiting screen or the entry file
// itself. Main thread.

#include "player/settings/ProjectSettings.h"

#include <map>
#include <memory>
#include <string>

class RuntimeProtocol;

class RuntimeEngine {
public:
    static constexpr int kRuntimeLua = 1;
    static constexpr int kRuntimeJs = 2;
    static constexpr int kRuntimeCcs = 4;

    // The first call registers the studio runtime as type 4.
    static RuntimeEngine* getInstance();

    // Takes ownership; a type already taken is logged and the new runtime dropped.
    void registerRuntime(std::unique_ptr<RuntimeProtocol> runtime, int type);

    // Copies the settings and puts the push area and the project folder in front of the
    // search paths (this creates the file-push server object, which does not listen yet).
    void setProjectSettings(const ProjectSettings& settings);
    const ProjectSettings& getSettings() const { return _settings; }
    RuntimeProtocol* getCurrentRuntime() const { return _currentRuntime; }
    const char* getVersion() const { return "2.0"; }
    const std::string& getLaunchEvent() const { return _launchEvent; }

    // The usage report: off by default; it posts to the endpoint with the tracking id, both
    // empty until the program hands over its settings.
    void setUsageReportEnabled(bool enabled) { _usageReportEnabled = enabled; }
    void setUsageReportSettings(const std::string& endpoint, const std::string& trackingId);
    void report_usage_event(const std::string& action);

    // Adds the entry file's folder, the project folder and the extra search paths, then starts
    // the servers (a debugger is set) or the entry file.
    void run();
    bool startServers();
    void selectRuntimeByEntry();
    void launchScript(const std::string& args);
    // Ends the current runtime, drops every runtime, stops the servers and the config file.
    void shutdown();

private:
    RuntimeEngine();

    void applyProjectPath(const std::string& path);
    void syncConfigFile();
    void applyDesignSize();
    void showWaitingScreen();

    RuntimeProtocol* _currentRuntime = nullptr;
    ProjectSettings _settings;
    bool _usageReportEnabled = false;
    std::string _usageReportEndpoint;
    std::string _usageReportTrackingId;
    std::string _launchEvent = "empty";
    std::map<int, std::unique_ptr<RuntimeProtocol>> _runtimes;
};
