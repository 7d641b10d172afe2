#include "player/runtime/RuntimeEngine.h"

#include "engine/platform/FileUtils.h"
#include "os/ExecutablePath.h"

#include <vector>

RuntimeEngine* RuntimeEngine::getInstance() {
    static RuntimeEngine* instance = new RuntimeEngine();
    return instance;
}

void RuntimeEngine::setProjectSettings(const ProjectSettings& settings) {
    _settings = settings;
    applyProjectPath(_settings.getProjectDir());
}

void RuntimeEngine::applyProjectPath(const std::string& path) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::string projectPath = path.empty() ? zant::os::executableFolder() + "../../" : path;
    searchPaths.insert(searchPaths.begin(), projectPath);
    searchPaths.insert(searchPaths.begin(), files->getWritablePath() + "debugruntime/");
    files->setSearchPaths(searchPaths);
}
