#pragma once

// In-process shell tests run the shell several times in one program; between runs every
// singleton the shell brought up goes, and the window procedures it chained are unhooked.

#include "client/update-scene/AutoUpdate.h"
#include "engine/base/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "os/window/WindowMessage.h"
#include "player/runtime/FileServer.h"
#include "player/services/PlayerProtocol.h"
#include "player/settings/RuntimeConfigFile.h"
#include "shell/ShellWindowProc.h"
#include "shell/SimulatorWin.h"

inline void releaseShellSingletons() {
    SimulatorWin::destroyInstance();
    player::PlayerProtocol::purgeInstance();
    zant::AutoUpdate::destroyInstance();
    cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    // It leaves the Director's scheduler as it goes.
    FileServer::destroyInstance();
    cocos2d::Director::destroyInstance();
    RuntimeConfigFile::destroyInstance();
    zant::os::setWindowProc(nullptr);
    setPreviousWindowProc(nullptr);
}
