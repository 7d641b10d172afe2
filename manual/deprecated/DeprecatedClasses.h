#pragma once

// The registrars of the old interface's classes and functions, each run inside the global
// module (tolua_beginmodule(L, nullptr)) by register_deprecated_bindings.

#include <cstddef>

#include <lua.h>

#include "lua-host/BindingKit.h"

// Declares and registers the class `name` (its usertype name too) with base `base` and `rows`.
void register_old_class(lua_State* L, const char* name, const char* base, const cocos2d::binding::FunctionRow* rows,
                        std::size_t count, lua_CFunction collect = nullptr);

template <std::size_t N>
void register_old_class(lua_State* L, const char* name, const char* base,
                        const cocos2d::binding::FunctionRow (&rows)[N], lua_CFunction collect = nullptr) {
    register_old_class(L, name, base, rows, N, collect);
}

void register_ccpoint_class(lua_State* L);
void register_ccrect_class(lua_State* L);
void register_ccsize_class(lua_State* L);
void register_ccarray_class(lua_State* L);
void register_ccstring_class(lua_State* L);
// kmGLPushMatrix, kmGLTranslatef, kmGLPopMatrix and kmGLLoadMatrix into the table on top.
void register_matrix_stack_functions(lua_State* L);

// The additions to classes of the current interface (run by register_deprecated_extensions).
void register_deprecated_extend_Animation(lua_State* L);
void register_deprecated_extend_Sequence(lua_State* L);
void register_deprecated_extend_Menu(lua_State* L);
void register_deprecated_extend_LayerMultiplex(lua_State* L);
void register_deprecated_extend_tolua(lua_State* L);
