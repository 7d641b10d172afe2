#pragma once

// The scene, camera, console and platform extensions. Not built yet: each adds nothing.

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
