#pragma once

// Adding hand-written functions to a class table the generated module registered.

#include <cstddef>

#include <lua.h>

#include "lua-host/BindingKit.h"

// Raw-sets `rows` into the class table registered under `luaType` ("cc.Layer"); a class the
// generated module did not register is skipped without a message. Leaves the stack as it was.
void extend_class(lua_State* L, const char* luaType, const cocos2d::binding::FunctionRow* rows, std::size_t count);

template <std::size_t N>
void extend_class(lua_State* L, const char* luaType, const cocos2d::binding::FunctionRow (&rows)[N]) {
    extend_class(L, luaType, rows, N);
}
