// The OpenGL registrar and the GLNode extension on a bare Lua state: what they add, where, and
// that they leave the stack as they found it.

#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "manual/opengl/OpenGlBindings.h"

namespace {

class OpenGlRegistrar : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override { lua_close(L); }

    std::string eval(const char* expression) {
        const int top = lua_gettop(L);
        std::string result = "error";
        if (luaL_dostring(L, (std::string("return tostring(") + expression + ")").c_str()) == 0)
            result = lua_tostring(L, -1);
        lua_settop(L, top);
        return result;
    }

    lua_State* L = nullptr;
};

} // namespace

TEST_F(OpenGlRegistrar, RegistersTheClassAndBothTablesAndKeepsTheStack) {
    lua_pushstring(L, "below");         // something under the table must stay as it is
    lua_pushvalue(L, LUA_GLOBALSINDEX); // the registrars work in the table on top
    const int top = lua_gettop(L);
    EXPECT_EQ(register_opengl_bindings(L), 1);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(eval("type(cc.GLNode.create) .. type(cc.GLNode.setShaderProgram)"), "functionfunction");
    EXPECT_EQ(eval("cc.GLNode.registerScriptDrawHandler"), "nil");
    EXPECT_EQ(eval("type(cc.DrawPrimitives.drawPoly) .. type(gl.clear) .. type(gl.glEnableVertexAttribs)"),
              "functionfunctionfunction");

    EXPECT_EQ(extend_GLNode(L), 1);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(eval("type(cc.GLNode.registerScriptDrawHandler) .. type(cc.GLNode.unregisterScriptDrawHandler)"),
              "functionfunction");
    EXPECT_EQ(extend_GLNode(nullptr), 0);
}

TEST_F(OpenGlRegistrar, ExtendingBeforeTheClassExistsAddsNothing) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const int top = lua_gettop(L);
    EXPECT_EQ(extend_GLNode(L), 1);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(eval("cc"), "nil");
}
