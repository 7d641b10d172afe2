/*
 * Sets up and starts the development runtime. setProjectSettings copies the settings and puts the
 * push area's write path and the project folder at the front of the search paths. run then appends
 * more search paths and either starts the console server behind a waiting screen, or picks a
 * runtime from the entry file's ending and starts it. The map owns the runtimes; _currentRuntime
 * only points into it, and shutdown clears it before the runtimes are reset.
 */
#include "player/runtime/RuntimeEngine.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "player/runtime/ConnectWaitLayer.h"
#include "player/runtime/ConsoleCommand.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeCCSImpl.h"
#include "player/settings/RuntimeConfigFile.h"

#include <algorithm>
#include <vector>

namespace {

// Turns every backslash into a slash so paths can be split on '/', e.g. "src\main.lua" becomes
// "src/main.lua".
std::string forwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The launch event and runtime type of an entry file, by the first ending it contains.
struct EntryKind {
    const char* endings[2];
    const char* event;
    int type;
};

// The kinds are checked in this order and the first with a matching ending wins. Matching is a
// substring search, so "src/main.jsc" also contains ".js" and maps to the js kind. The constructor
// registers only the studio runtime.
const EntryKind kEntryKinds[] = {
    {{".lua", ".luac"}, "lua", RuntimeEngine::kRuntimeLua},
    {{".js", ".jsc"}, "js", RuntimeEngine::kRuntimeJs},
    {{".csb", ".csd"}, "ccs", RuntimeEngine::kRuntimeCcs},
};

} // namespace

RuntimeEngine* RuntimeEngine::getInstance() {
    // Created on the first call and never deleted.
    static RuntimeEngine* instance = new RuntimeEngine();
    return instance;
}

RuntimeEngine::RuntimeEngine() {
    registerRuntime(std::make_unique<RuntimeCCSImpl>(), kRuntimeCcs);
}

void RuntimeEngine::registerRuntime(std::unique_ptr<RuntimeProtocol> runtime, int type) {
    // The first runtime registered for a type wins; later ones are destroyed when the argument
    // goes out of scope.
    if (_runtimes.count(type)) {
        cocos2d::log("RuntimeEngine already has Runtime type %d.", type);
        return;
    }
    _runtimes[type] = std::move(runtime);
}

void RuntimeEngine::setUsageReportSettings(const std::string& endpoint, const std::string& trackingId) {
    _usageReportEndpoint = endpoint;
    _usageReportTrackingId = trackingId;
}

void RuntimeEngine::setProjectSettings(const ProjectSettings& settings) {
    _settings = settings;
    applyProjectPath(_settings.getProjectDir());
}

void RuntimeEngine::applyProjectPath(const std::string& path) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::vector<std::string> searchPaths = files->getSearchPaths();
    // An empty project folder falls back to two folders above the executable's.
    const std::string projectPath = path.empty() ? forwardSlashes(cocos2d::executableFolder() + "../../") : path;
    searchPaths.insert(searchPaths.begin(), projectPath);
    // Inserted second at the front, so the write path comes first and pushed files shadow project
    // files.
    searchPaths.insert(searchPaths.begin(), FileServer::getInstance()->getWritePath());
    files->setSearchPaths(searchPaths);
}

void RuntimeEngine::syncConfigFile() {
    std::string entry = _settings.getScriptFilePath();
    const std::string projectDir = _settings.getProjectDir();
    // Makes the entry relative to the project folder, e.g. "/p/" with "/p/src/main.lua" gives
    // "src/main.lua".
    if (!projectDir.empty() && entry.find(projectDir) != std::string::npos)
        entry.erase(0, projectDir.size());
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    config->setEntryFile(forwardSlashes(entry));
    config->setBindAddress(_settings.getBindAddress());
}

void RuntimeEngine::selectRuntimeByEntry() {
    syncConfigFile();
    // Read back from the config file so the relative, slash-converted form is matched.
    const std::string entry = RuntimeConfigFile::getInstance()->getEntryFile();
    for (const EntryKind& kind : kEntryKinds) {
        const bool matches = std::any_of(std::begin(kind.endings), std::end(kind.endings),
                                         [&](const char* ending) { return entry.find(ending) != std::string::npos; });
        if (matches) {
            _launchEvent = kind.event;
            const auto found = _runtimes.find(kind.type);
            // A kind with no registered runtime still sets the launch event, so launchScript
            // reports it without starting a script. If no kind matches, both values stay as they
            // were.
            _currentRuntime = found == _runtimes.end() ? nullptr : found->second.get();
            return;
        }
    }
}

void RuntimeEngine::run() {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // The path is resolved through the search paths set earlier. A path without a slash adds no
    // folder.
    const std::string script = forwardSlashes(files->fullPathForFilename(_settings.getScriptFilePath()));
    const size_t slash = script.rfind('/');
    if (slash != std::string::npos)
        files->addSearchPath(script.substr(0, slash));
    files->addSearchPath(_settings.getProjectDir());
    for (const std::string& path : _settings.getSearchPaths())
        files->addSearchPath(path);
    // With a debugger, run returns before any runtime is chosen.
    if (_settings.getDebuggerType() != ProjectSettings::kDebuggerNone) {
        startServers();
        return;
    }
    selectRuntimeByEntry();
    launchScript("");
}

bool RuntimeEngine::startServers() {
    ConsoleCommand::getInstance()->init();
    showWaitingScreen();
    return true;
}

void RuntimeEngine::showWaitingScreen() {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(ConnectWaitLayer::create());
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // replaceScene needs a running scene, so the first scene must go through runWithScene.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void RuntimeEngine::launchScript(const std::string& args) {
    applyDesignSize();
    if (_currentRuntime)
        _currentRuntime->startScript(args);
    report_usage_event(_launchEvent);
}

void RuntimeEngine::applyDesignSize() {
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    cocos2d::Size size = config->getInitialSize();
    // A portrait layout swaps the configured size, e.g. 960x640 becomes 640x960.
    if (!config->isLandscape())
        std::swap(size.width, size.height);
    if (cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView())
        view->setDesignResolutionSize(size.width, size.height, cocos2d::ResolutionPolicy::EXACT_FIT);
}

void RuntimeEngine::shutdown() {
    // end is called while the runtime is still owned by the map; the pointer is then cleared
    // because reset destroys what it points to.
    if (_currentRuntime)
        _currentRuntime->end();
    _currentRuntime = nullptr;
    for (auto& entry : _runtimes)
        entry.second.reset();
    ConsoleCommand::destroyInstance();
    FileServer::getInstance()->stop();
    RuntimeConfigFile::destroyInstance();
}
