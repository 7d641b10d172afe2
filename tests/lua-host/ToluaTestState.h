#pragma once

// A bare Lua state with the script-id layer and the generated classes registered, for tests of
// the layer itself (no LuaStack, no script engine). Every test must leave the Lua stack as it
// found it.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/tolua/tolua_fix.h"

class ToluaTestState : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        toluafix_open(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        register_generated_core_module(L);
        register_generated_physics_module(L);
        register_generated_extension_module(L);
        register_generated_studio_module(L);
        register_generated_cocosdenshion_module(L);
        lua_pop(L, 1);
        top = lua_gettop(L);
    }

    void TearDown() override {
        EXPECT_EQ(top, lua_gettop(L)) << "a host call left the Lua stack unbalanced";
        lua_close(L);
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Runs Lua text; answers the error text, empty on success.
    std::string run(const char* code) {
        if (luaL_loadstring(L, code) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
            lua_pop(L, 1);
            return error;
        }
        return {};
    }

    // Evaluates one Lua expression and answers it converted by Lua's tostring.
    std::string eval(const std::string& expression) {
        const std::string code = "return tostring(" + expression + ")";
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string error = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return error;
        }
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }

    void setGlobalFromTop(const char* name) { lua_setfield(L, LUA_GLOBALSINDEX, name); }

    lua_State* L = nullptr;
    int top = 0;
};
