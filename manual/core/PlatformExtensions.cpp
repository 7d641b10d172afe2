#include "manual/core/PlatformExtensions.h"

void extend_Scene(lua_State*) {}

void extend_FileUtils(lua_State*) {}

void extend_UserDefault(lua_State*) {}

void extend_Console(lua_State*) {}

void extend_OrbitCamera(lua_State*) {}

void extend_Application(lua_State*) {}

void extend_GLView(lua_State*) {}

void extend_Camera(lua_State*) {}

void extend_Properties(lua_State*) {}
