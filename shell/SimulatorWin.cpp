#include "shell/SimulatorWin.h"

#include "client/boot/AppDelegate.h"
#include "client/boot/TlsWarmup.h"
#include "client/common/ClientSettings.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "os/window/WindowMessage.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/services/PlayerWin.h"
#include "player/settings/RuntimeConfigFile.h"
#include "shell/DefaultWritablePath.h"
#include "shell/DisplayScale.h"
#include "shell/ExecutablePaths.h"
#include "shell/ShellWindowProc.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cocos2d;
using zant::os::WindowMessage;

const char* const SimulatorWin::kGameTitle = "Sơn Hà Mộng";

namespace {

SimulatorWin* instance = nullptr;

// Changing into the project folder must not change what a relative folder names, so it is made
// absolute against the folder the program started in.
std::string absoluteFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/')
        return folder;
    char current[PATH_MAX];
    return getcwd(current, sizeof(current)) ? std::string(current) + "/" + folder : folder;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The window system's drops and the window's end reach the game window's procedure chain.
void connectWindowMessages(GLView* view) {
    view->setDropFilesHandler(
        [](const std::vector<std::string>& paths) { zant::os::sendWindowMessage(WindowMessage::dropFiles(paths)); });
    // A close that goes ahead destroys the window right after.
    view->setCloseRequestHandler([] {
        zant::os::sendWindowMessage(WindowMessage::destroy());
        return true;
    });
}

} // namespace

SimulatorWin* SimulatorWin::getInstance() {
    if (!instance)
        instance = new SimulatorWin();
    return instance;
}

SimulatorWin* SimulatorWin::peekInstance() {
    return instance;
}

void SimulatorWin::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SimulatorWin::~SimulatorWin() {
    delete _app;
    if (_debugLog)
        std::fclose(_debugLog);
}

int SimulatorWin::run() {
    const int status = prepareRun();
    return status != 0 ? status : Application::getInstance()->run();
}

int SimulatorWin::prepareRun() {
    // The warm-up comes first: its thread opens libcurl and OpenSSL (some thirty libraries) while
    // this one reads the settings and connects to the display. Started beside the window instead,
    // it held the loader while the window waited to open the GL driver.
    zant::startTlsWarmup();
    readProjectConfig(_settings);
    _settings.applyArguments(_arguments);
    if (!settleProjectFolder())
        return 2;

    _app = new AppDelegate();
    // The runtime registry makes its push area in the writable folder of the moment and names
    // it first in the search paths, so the folder must already be the settings' one.
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(_settings.getWritableFullPath());
    RuntimeEngine* runtime = RuntimeEngine::getInstance();
    runtime->setUsageReportSettings(zant::usageReportEndpoint(), zant::usageReportTrackingId());
    runtime->setProjectSettings(_settings);
    if (_settings.isWriteDebugLog())
        openDebugLog();

    const std::string projectDir = _settings.getProjectDir();
    if (!projectDir.empty() && chdir(projectDir.c_str()) != 0)
        log("zant-client: can not change into %s", projectDir.c_str());
    files->setDefaultResourceRootPath(projectDir);

    const int status = openGameView(displayScaleForDensity(screenPixelDensity()));
    if (status != 0)
        return status;
    if (!projectDir.empty()) {
        const float frameScale = _settings.getFrameScale();
        _settings.setFrameScale(frameScale);
        Director::getInstance()->getOpenGLView()->setFrameZoomFactor(frameScale);
    }
    placeWindow();

    files->addSearchPath(getExecutableFolder());
    files->setPopupNotify(false);
    _settings.dump();
    setPreviousWindowProc(zant::os::setWindowProc(shellWindowProc));
    return 0;
}

// A lone argument that is no option names the project; without a project the program's own
// folder is one, with "data" beside it (or the user's data folder) to write in.
bool SimulatorWin::settleProjectFolder() {
    if (_settings.getProjectDir().empty() && _arguments.size() == 2) {
        _settings.setProjectDir(_arguments[1]);
        _settings.setDebuggerType(ProjectSettings::kDebuggerCodeIde);
    }
    if (_settings.getProjectDir().empty()) {
        _settings.setProjectDir(getExecutableFolder());
        _settings.setWritablePath(defaultWritablePath());
    }
    const std::string projectDir = _settings.getProjectDir();
    if (projectDir.empty())
        return true;
    _settings.setProjectDir(absoluteFolder(projectDir));
    if (!isFolder(_settings.getProjectDir())) {
        log("zant-client: game folder not found: %s", _settings.getProjectDir().c_str());
        return false;
    }
    return true;
}

void SimulatorWin::openDebugLog() {
    const std::string path = _settings.getDebugLogFullPath();
    _debugLog = std::fopen(path.c_str(), "w");
    if (!_debugLog)
        log("zant-client: can not open the debug log %s", path.c_str());
}

int SimulatorWin::screenPixelDensity() const {
    return _densityReader ? _densityReader() : ::screenPixelDensity();
}

// With the retina option the frame grows by the scale and is shown 1:1; otherwise the frame
// keeps its size and the window is zoomed by the scale.
int SimulatorWin::openGameView(float scale) {
    Size frame = _settings.getFrameSize();
    float zoom = 1.0f;
    if (_settings.isRetinaDisplay()) {
        frame.width *= scale;
        frame.height *= scale;
    } else {
        zoom = scale;
    }
    RuntimeConfigFile::getInstance()->setInitialSize(frame);

    _app->setupGLContextAttributes();
    GLViewImpl* view = GLViewImpl::createWithRect(kGameTitle, Rect(0, 0, frame.width, frame.height), zoom);
    if (!view) {
        log("zant-client: the game window could not be created (frame %.0fx%.0f)", frame.width, frame.height);
        return 1;
    }
    _mainWindow = view->getWindow();
    player::PlayerWin::create(_mainWindow);
    connectWindowMessages(view);

    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);
    return 0;
}

// A saved place with a zero coordinate counts as none.
void SimulatorWin::placeWindow() {
    const Vec2 position = _settings.getWindowPosition();
    if (position.x != 0.0f && position.y != 0.0f)
        Director::getInstance()->getOpenGLView()->setWindowPosition(int(position.x), int(position.y));
}

void SimulatorWin::readProjectConfig(ProjectSettings& settings) {
    ProjectSettings scratch;
    if (_arguments.size() >= 2) {
        if (!_arguments[1].empty() && _arguments[1].front() == '/')
            scratch.setProjectDir(_arguments[1]);
        scratch.applyArguments(_arguments);
    }
    const std::string folder = absoluteFolder(scratch.getProjectDir());
    // Without a folder, relative names keep meaning the current folder.
    if (!folder.empty())
        FileUtils::getInstance()->setDefaultResourceRootPath(folder);
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    config->load(folder + "config.json");

    settings.setConsolePort(config->getConsolePort());
    settings.setUploadPort(config->getUploadPort());
    settings.setFrameSize(config->getInitialSize());
    if (config->isLandscape())
        settings.makeFrameLandscape();
    else
        settings.makeFramePortrait();
    settings.setScriptFile(config->getEntryFile());
}

void SimulatorWin::writeDebugLog(const char* line) {
    if (!_debugLog)
        return;
    std::fputs(line, _debugLog);
    std::fputc('\n', _debugLog);
    std::fflush(_debugLog);
}
