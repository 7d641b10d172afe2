// Quitting, restarting and starting further copies of the program.
#include "shell/SimulatorWin.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "os/process/SpawnProgram.h"
#include "shell/ExecutablePaths.h"

namespace {

cocos2d::Vec2 windowPosition() {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view ? view->getWindowPosition() : cocos2d::Vec2();
}

} // namespace

void SimulatorWin::quit() {
    cocos2d::Director::getInstance()->end();
}

void SimulatorWin::relaunch() {
    _settings.setWindowPosition(cocos2d::Vec2(float(getWindowLeft()), float(getWindowTop())));
    openNewInstanceWithSettings(_settings);
    quit();
}

void SimulatorWin::openNewInstance() {
    openNewInstanceWithSettings(_settings);
}

// The settings travel as separate words, so paths with blanks arrive whole and nothing limits
// the length of the command line.
void SimulatorWin::openNewInstanceWithSettings(const ProjectSettings& settings) {
    const std::string program = getExecutablePathUtf8();
    std::vector<std::string> words{program};
    const std::vector<std::string> options = settings.toArguments(ProjectSettings::kArgAll);
    words.insert(words.end(), options.begin(), options.end());
    if (program.empty() || !zant::os::spawnDetached(program, words))
        cocos2d::log("zant-client: could not start a new instance of %s", program.c_str());
}

void SimulatorWin::openProjectWithSettings(const ProjectSettings& settings) {
    openNewInstanceWithSettings(settings);
    quit();
}

int SimulatorWin::getWindowLeft() {
    return int(windowPosition().x);
}

int SimulatorWin::getWindowTop() {
    return int(windowPosition().y);
}
