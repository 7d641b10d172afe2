#include "manual/core/ActionExtensions.h"

void extend_CallFunc(lua_State*) {}

void extend_Sequence(lua_State*) {}

void extend_Spawn(lua_State*) {}

void extend_CardinalSplineBy(lua_State*) {}

void extend_CatmullRomBy(lua_State*) {}

void extend_CatmullRomTo(lua_State*) {}

void extend_BezierBy(lua_State*) {}

void extend_BezierTo(lua_State*) {}

void extend_ActionCamera(lua_State*) {}

void extend_GridAction(lua_State*) {}
