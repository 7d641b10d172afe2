// Lua is built as C++: an error raised inside a binding unwinds the native frames between the
// raise and the protected call, so their locals are destroyed.

#include <string>

#include "engine/2d/Node.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "tests/lua-host/ToluaTestState.h"

namespace {

int destroyedGuards = 0;

struct Guard {
    std::string held = std::string(64, 'x'); // a heap block: the sanitizer sees a leak if skipped
    ~Guard() { ++destroyedGuards; }
};

int raise_with_luaL_error(lua_State* L) {
    Guard guard;
    return luaL_error(L, "raised by a binding");
}

int raise_through_tolua(lua_State* L) {
    Guard guard;
    tolua_Error err{};
    if (!tolua_isusertype(L, 1, "cc.Node", 0, &err))
        tolua_error(L, "#ferror in function 'raise_through_tolua'.", &err);
    return 0;
}

// A native setter that raises, reached through the host's "__newindex" event.
int raise_in_setter(lua_State* L) {
    Guard guard;
    return luaL_error(L, "setter refused");
}

class LuaErrorUnwinding : public ToluaTestState {
protected:
    void SetUp() override {
        ToluaTestState::SetUp();
        destroyedGuards = 0;
        lua_register(L, "raise_with_luaL_error", raise_with_luaL_error);
        lua_register(L, "raise_through_tolua", raise_through_tolua);
        lua_getfield(L, LUA_REGISTRYINDEX, "cc.Node");
        lua_newtable(L);
        lua_pushcfunction(L, raise_in_setter);
        lua_setfield(L, -2, "guarded");
        lua_setfield(L, -2, ".set");
        lua_pop(L, 1);
    }
};

TEST_F(LuaErrorUnwinding, LocalsOfTheRaisingBindingAreDestroyed) {
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"raise_with_luaL_error()", "raised by a binding"},
        {"raise_through_tolua(42)", "error in function 'raise_through_tolua'."},
        {"local node = cc.Node:create(); node.guarded = 1", "setter refused"},
    };
    for (const Case& c : cases) {
        destroyedGuards = 0;
        const std::string error = run(c.code);
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.code << ": " << error;
        EXPECT_EQ(1, destroyedGuards) << c.code;
    }
}

TEST_F(LuaErrorUnwinding, StateStaysUsableAfterTheError) {
    ASSERT_NE("", run("raise_with_luaL_error()"));
    EXPECT_EQ("3", eval("1 + 2"));
}

} // namespace
