#pragma once

// Parts that the boot step and the shell call but that are not built yet, under their final
// names, so that their callers do not change when they arrive. Each moves out of this file into
// its own files then (the module entry points into manual/, the runtime registry and the player
// into player/).

#include "engine/base/Ref.h"
#include "player/ProjectSettings.h"

#include <map>
#include <string>

struct GLFWwindow;
struct lua_State;

// Module entry points of the engine's script modules: each registers its module when "_G" is a
// table and answers 1. Not built yet: they register nothing.
int open_cocosbuilder_module(lua_State* L);
int open_cocostudio_module(lua_State* L);
int open_ui_module(lua_State* L);
int open_extension_module(lua_State* L);
int open_spine_module(lua_State* L);
int open_3d_module(lua_State* L);
int open_audioengine_module(lua_State* L);
int open_physics3d_module(lua_State* L);
int open_navmesh_module(lua_State* L);

// The development runtime's registry. Only the hand-over of the launch settings is here: it
// keeps a copy and puts the file-push area (the writable path + "debugruntime/") and the project
// folder (or, without one, the executable's folder + "/../../") in front of the search paths.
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

namespace player {

// A menu item the window's menu commands are mapped to. Only what the shell reads.
class PlayerMenuItem : public cocos2d::Ref {
public:
    PlayerMenuItem(const std::string& menuId, const std::string& title, int commandId);

    const std::string& getMenuId() const { return _menuId; }
    const std::string& getTitle() const { return _title; }
    bool isChecked() const { return _checked; }
    void setChecked(bool checked) { _checked = checked; }
    int getCommandId() const { return _commandId; }

private:
    std::string _menuId;
    std::string _title;
    bool _checked = false;
    int _commandId;
};

// The window's menu items by command id (from 4097 up). Only adding and finding.
class PlayerMenuServiceWin {
public:
    ~PlayerMenuServiceWin();
    // Null when the id or the title is empty or the id is taken.
    PlayerMenuItem* addItem(const std::string& menuId, const std::string& title);
    PlayerMenuItem* findItemByCommandId(int commandId) const;

private:
    std::map<int, PlayerMenuItem*> _byCommand;
};

// The one player per process, bound to the game window (null when headless).
class PlayerProtocol {
public:
    static PlayerProtocol* getInstance();
    static void purgeInstance();
    virtual ~PlayerProtocol();
    virtual PlayerMenuServiceWin* getMenuService() = 0;

protected:
    PlayerProtocol();
};

class PlayerWin : public PlayerProtocol {
public:
    // Null (after an assertion) when a player exists already.
    static PlayerWin* create(GLFWwindow* window);
    PlayerMenuServiceWin* getMenuService() override { return &_menus; }
    GLFWwindow* getWindow() const { return _window; }

private:
    explicit PlayerWin(GLFWwindow* window) : _window(window) {}

    GLFWwindow* _window;
    PlayerMenuServiceWin _menus;
};

} // namespace player
