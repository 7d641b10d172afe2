#pragma once

// The scene, camera, console and platform extensions: a scene's physics and navigation worlds,
// camera unprojection, an orbit camera's spherical coordinates, the view's touches, platform
// queries, the debug console's script commands, whole-file reads, the user defaults and
// property files owned by Lua.

struct lua_State;

void extend_Scene(lua_State* L);
void extend_FileUtils(lua_State* L);
void extend_UserDefault(lua_State* L);
void extend_Console(lua_State* L);
void extend_OrbitCamera(lua_State* L);
void extend_Application(lua_State* L);
void extend_GLView(lua_State* L);
void extend_Camera(lua_State* L);
void extend_Properties(lua_State* L);
