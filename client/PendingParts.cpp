/*
 * Gives the engine's module entry points, the development runtime's settings hand-over and the
 * process's player with its menu items minimal bodies. Each open_*_module registers nothing and
 * returns 1. RuntimeEngine keeps a copy of the settings and puts two folders in front of the file
 * search paths. PlayerProtocol's constructor records the newest instance, which getInstance
 * returns until that instance is destroyed; PlayerWin::create refuses while one exists.
 */
#include "client/PendingParts.h"

#include "engine/base/Log.h"
#include "engine/base/Macros.h"
#include "engine/platform/FileUtils.h"
#include "os/ExecutablePath.h"

int open_cocosbuilder_module(lua_State*) { return 1; }
int open_cocostudio_module(lua_State*) { return 1; }
int open_ui_module(lua_State*) { return 1; }
int open_extension_module(lua_State*) { return 1; }
int open_spine_module(lua_State*) { return 1; }
int open_3d_module(lua_State*) { return 1; }
int open_audioengine_module(lua_State*) { return 1; }
int open_physics3d_module(lua_State*) { return 1; }
int open_navmesh_module(lua_State*) { return 1; }

// Created on first use and never deleted.
RuntimeEngine* RuntimeEngine::getInstance() {
    static RuntimeEngine* instance = new RuntimeEngine();
    return instance;
}

void RuntimeEngine::setProjectSettings(const ProjectSettings& settings) {
    _settings = settings;
    applyProjectPath(_settings.getProjectDir());
}

// Both inserts go to the front, so existing paths [A] become [writable path + "debugruntime/",
// project path, A]; an empty path falls back to the executable's folder + "../../".
void RuntimeEngine::applyProjectPath(const std::string& path) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::string projectPath = path.empty() ? zant::os::executableFolder() + "../../" : path;
    searchPaths.insert(searchPaths.begin(), projectPath);
    searchPaths.insert(searchPaths.begin(), files->getWritablePath() + "debugruntime/");
    files->setSearchPaths(searchPaths);
}

namespace player {

namespace {

// Set by PlayerProtocol's constructor, cleared by its destructor only when the instance going away
// is still the recorded one.
PlayerProtocol* playerInstance = nullptr;
// Incremented before each use, so the first item gets 4097; wraps like a 16-bit value.
uint16_t lastCommandId = 4096;

} // namespace

PlayerMenuItem::PlayerMenuItem(const std::string& menuId, const std::string& title, int commandId)
    : _menuId(menuId), _title(title), _commandId(commandId) {}

// The map holds the reference that new gave each item; it is released here.
PlayerMenuServiceWin::~PlayerMenuServiceWin() {
    for (auto& entry : _byCommand)
        entry.second->release();
}

// A linear scan over every item rejects a menu id already in use; command ids come from the
// counter shared by every menu service in the process.
PlayerMenuItem* PlayerMenuServiceWin::addItem(const std::string& menuId, const std::string& title) {
    if (menuId.empty() || title.empty()) {
        cocos2d::log("MenuServiceWin::addItem() - menuId and title must is non-empty");
        return nullptr;
    }
    for (const auto& entry : _byCommand) {
        if (entry.second->getMenuId() == menuId) {
            cocos2d::log("MenuServiceWin::addItem() - menu id (%s) is exists", menuId.c_str());
            return nullptr;
        }
    }
    const int commandId = ++lastCommandId;
    auto* item = new PlayerMenuItem(menuId, title, commandId);
    _byCommand[commandId] = item;
    return item;
}

PlayerMenuItem* PlayerMenuServiceWin::findItemByCommandId(int commandId) const {
    const auto found = _byCommand.find(commandId);
    return found == _byCommand.end() ? nullptr : found->second;
}

PlayerProtocol* PlayerProtocol::getInstance() { return playerInstance; }

// The destructor then sets playerInstance back to null.
void PlayerProtocol::purgeInstance() { delete playerInstance; }

PlayerProtocol::PlayerProtocol() { playerInstance = this; }

PlayerProtocol::~PlayerProtocol() {
    if (playerInstance == this)
        playerInstance = nullptr;
}

// With assertions disabled only the null return remains.
PlayerWin* PlayerWin::create(GLFWwindow* window) {
    if (playerInstance) {
        CCASSERT(false, "CAN NOT CREATE MORE PLAYER INSTANCE");
        return nullptr;
    }
    return new PlayerWin(window);
}

} // namespace player
