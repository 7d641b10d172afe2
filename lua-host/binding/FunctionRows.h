#pragma once

// Registering functions: each goes into the table on top of the Lua stack as a closure whose
// upvalue 1 is its Lua name ("cc.Node:setTag"), which the kit's errors name it by.

#include <cstddef>

#include <lua.h>

#include "lua-host/binding/ExceptionGuard.h"

namespace cocos2d::binding {

struct FunctionRow {
    const char* name; // "setTag"
    Function function;
};

// Raw-sets each row into the table on top of the stack under its name, named "<owner>:<name>".
void add_functions(lua_State* L, const char* owner, const FunctionRow* rows, std::size_t count);

template <std::size_t N>
void add_functions(lua_State* L, const char* owner, const FunctionRow (&rows)[N]) {
    add_functions(L, owner, rows, N);
}

} // namespace cocos2d::binding
