#pragma once

// Actions built from Lua functions, variable argument lists and point tables.

struct lua_State;

void extend_CallFunc(lua_State* L);
void extend_Sequence(lua_State* L);
void extend_Spawn(lua_State* L);
void extend_CardinalSplineBy(lua_State* L);
void extend_CatmullRomBy(lua_State* L);
void extend_CatmullRomTo(lua_State* L);
void extend_BezierBy(lua_State* L);
void extend_BezierTo(lua_State* L);
void extend_ActionCamera(lua_State* L);
void extend_GridAction(lua_State* L);
