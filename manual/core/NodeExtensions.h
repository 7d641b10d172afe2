#pragma once

// Node life-cycle handlers, Lua updates and the node functions that take tables or handlers.

#include <string>

struct lua_State;

void extend_Node(lua_State* L);

// Raises "<function>: invalid name pattern (<why>)" for a name children cannot be searched by
// (cocos2d::ChildNamePath): the script's mistake is told, not answered with nothing found.
void check_child_name(lua_State* L, const std::string& name);
