#pragma once

// The development runtime's registry. Only the hand-over of the launch settings is built: it
// keeps a copy and puts the file-push area (the writable path + "debugruntime/") and the project
// folder (or, without one, the executable's folder + "/../../") in front of the search paths.

#include "player/settings/ProjectSettings.h"

#include <string>

class RuntimeEngine {
public:
    static RuntimeEngine* getInstance();

    void setProjectSettings(const ProjectSettings& settings);
    const ProjectSettings& getProjectSettings() const { return _settings; }

private:
    RuntimeEngine() = default;
    void applyProjectPath(const std::string& path);

    ProjectSettings _settings;
};
