#pragma once

// Additions to the generated "cc.Sprite3D" and "cc.Bundle3D" classes.

struct lua_State;

void extend_Sprite3D(lua_State* L);
void extend_Bundle3D(lua_State* L);
