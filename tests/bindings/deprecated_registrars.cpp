// The old interface's matrix-stack globals read back from the engine's stacks, tolua.cast's "CC"
// names, the old label classes, and the array-taking creators in a registry that holds the old
// bare class names.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "engine/2d/Animation.h"
#include "engine/2d/Menu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/renderer/MatrixStack.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/LuaModules.h"
#include "manual/deprecated/DeprecatedBindings.h"
#include "tests/kit/FrameStepper.h"

namespace {

using cocos2d::Mat4;

// Each test starts from a reset director, with the Lua state registrars installed and the Lua
// engine set as the script engine over an empty stack. The matrix stacks are freed in both set-up
// and tear-down, so every test begins with an identity modelview one entry deep. The push test
// checks exactly that depth of 1.
class DeprecatedRegistrars : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::FrameStepper::resetDirector();
        install_lua_state_registrars();
        engine = cocos2d::LuaEngine::getInstance();
        cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getStack()->getState();
        engine->getStack()->clearStack();
        // Without this, a translation left by an earlier test would stay on the modelview, and the
        // comparisons against exact matrices would fail.
        cocos2d::kmGLFreeAll();
    }

    void TearDown() override {
        // Garbage is collected and the pool cleared while the Lua engine is still the script
        // engine; only then are the engine and the handler manager removed.
        lua("collectgarbage('collect')");
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
        cocos2d::ScriptHandlerMgr::destroyInstance();
        cocos2d::kmGLFreeAll();
    }

    // Runs `code`; answers the error text, or "" when it ran.
    std::string lua(const std::string& code) {
        // Restoring the saved top drops the error message or any values the chunk returned, so the
        // stack stays balanced across calls. The message is copied into a std::string before the
        // pop, because lua_tostring's pointer lives only as long as the value stays on the stack.
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, code.c_str()) != 0)
            error = lua_tostring(L, -1);
        lua_settop(L, top);
        return error;
    }

    // Wraps the expression in "return tostring(...)" so every value comes back as text. A missing
    // global reads "nil", and a chunk that fails to load or run reads "error". For example,
    // eval("1 + 1") gives "2".
    std::string eval(const std::string& expression) {
        const int top = lua_gettop(L);
        std::string result = "error";
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) == 0)
            result = lua_tostring(L, -1);
        lua_settop(L, top);
        return result;
    }

    // Reads the current top of the modelview stack into a Mat4, so the tests can compare it to an
    // expected matrix with ==.
    static Mat4 modelView() {
        Mat4 top;
        cocos2d::kmGLGetMatrix(cocos2d::KM_GL_MODELVIEW, &top);
        return top;
    }

    cocos2d::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};

// The Lua error texts carry a source prefix and further lines, so the tests look only for the part
// they name.
bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The bare names, as an older generated module registered them: each deriving from "cc.<name>".
void register_bare_classes(lua_State* L, std::initializer_list<std::string> names) {
    // tolua_cclass needs its type names registered first. The classes go into the global module
    // (nullptr), so "Menu" becomes a global beside cc.Menu, with "Menu" as both its Lua and type
    // name and "cc.Menu" as its base.
    for (const std::string& name : names)
        tolua_usertype(L, name.c_str());
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (const std::string& name : names)
        tolua_cclass(L, name.c_str(), name.c_str(), ("cc." + name).c_str(), nullptr);
    tolua_endmodule(L);
}

} // namespace

// A table of 16 entries loads as given, and entries past the sixteenth are ignored. A shorter
// table fills over the identity, and an empty one loads the identity itself.
TEST_F(DeprecatedRegistrars, LoadMatrixSetsTheEntriesGivenOverTheIdentity) {
    struct Case {
        const char* table;
        Mat4 expected;
    };
    float sixteen[16];
    for (int i = 0; i < 16; ++i)
        sixteen[i] = static_cast<float>(i + 1);
    Mat4 twelve(sixteen);
    // twelve holds 1 to 12 in m[0..11], then the identity's 0, 0, 0, 1: that is what the
    // twelve-entry table must load.
    twelve.m[12] = 0, twelve.m[13] = 0, twelve.m[14] = 0, twelve.m[15] = 1; // the identity's last four
    const Case cases[] = {
        {"{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16}", Mat4(sixteen)},
        {"{1,2,3,4,5,6,7,8,9,10,11,12}", twelve},
        {"{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20}", Mat4(sixteen)},
        {"{}", Mat4::IDENTITY},
    };
    for (const Case& c : cases) {
        // The translation by (9, 9, 9) goes on first, so a load that left the top untouched, or
        // only partly replaced it, shows up as a mismatch.
        cocos2d::kmGLTranslatef(9, 9, 9);
        ASSERT_EQ(lua(std::string("kmGLLoadMatrix(") + c.table + ")"), "") << c.table;
        EXPECT_EQ(modelView(), c.expected) << c.table;
    }
}

TEST_F(DeprecatedRegistrars, MatrixStackPushTranslatePopAndErrors) {
    ASSERT_EQ(lua("kmGLPushMatrix() kmGLTranslatef(1, 2, 3)"), "");
    // A push copies the top, so the depth goes from 1 to 2 and the translation acts on the copy.
    EXPECT_EQ(cocos2d::kmGLStackDepth(), 2u);
    Mat4 translated;
    Mat4::createTranslation(1, 2, 3, &translated);
    EXPECT_EQ(modelView(), translated);
    ASSERT_EQ(lua("kmGLTranslatef(1, 0, 0)"), "");
    // Translations compose: (1, 2, 3) followed by (1, 0, 0) gives a translation of (2, 2, 3).
    Mat4::createTranslation(2, 2, 3, &translated);
    EXPECT_EQ(modelView(), translated);
    ASSERT_EQ(lua("kmGLPopMatrix()"), "");
    EXPECT_EQ(modelView(), Mat4::IDENTITY);
    // Popping past the last entry raises no Lua error and leaves one entry on the stack.
    ASSERT_EQ(lua("kmGLPopMatrix() kmGLPopMatrix()"), "");
    EXPECT_EQ(cocos2d::kmGLStackDepth(), 1u) << "the last entry stays";
    // Five thousand pushes stop at kMatrixStackLimit without a Lua error.
    ASSERT_EQ(lua("for i = 1, 5000 do kmGLPushMatrix() end"), "");
    EXPECT_EQ(cocos2d::kmGLStackDepth(), cocos2d::kMatrixStackLimit);

    // The stack is freed again so that the error cases below start from one identity entry. The
    // checks after the loop then show that no failing call changed the stack.
    cocos2d::kmGLFreeAll();
    const struct {
        const char* code;
        const char* error;
    } errors[] = {
        {"kmGLLoadMatrix({1, 2, 'x', 4})", "error in function 'kmGLLoadMatrix'."},
        {"kmGLLoadMatrix({1, 2, {}, 4})", "error in function 'kmGLLoadMatrix'."},
        {"kmGLLoadMatrix(5)", "error in function 'kmGLLoadMatrix'."},
        {"kmGLTranslatef(1, 2)", "error in function 'kmGLTranslatef'."},
        {"kmGLPushMatrix(1)", "error in function 'kmGLPushMatrix'."},
        {"kmGLPopMatrix(nil, 2)", "error in function 'kmGLPopMatrix'."},
    };
    for (const auto& e : errors) {
        const std::string error = lua(e.code);
        EXPECT_TRUE(holds(error, e.error)) << e.code << ": " << error;
    }
    EXPECT_EQ(modelView(), Mat4::IDENTITY) << "a failed load loads nothing";
    EXPECT_EQ(cocos2d::kmGLStackDepth(), 1u);
}

// tolua.cast accepts an old "CC"-prefixed name and resolves it to the bare type registered under
// the rest of it. The result is the same object. An unknown name, or "CC" alone, gives nil.
TEST_F(DeprecatedRegistrars, CastDropsTheCCOfOldNames) {
    // An old-style registry: the bare type "Node" deriving from the current one.
    tolua_usertype(L, "Node");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    // tolua_cclass takes the Lua name, the type name and then the base. That is why tolua.type
    // reports "Node" and not "OldNode".
    tolua_cclass(L, "OldNode", "Node", "cc.Node", nullptr);
    tolua_endmodule(L);
    ASSERT_EQ(lua("node = cc.Node:create()"), "");
    EXPECT_EQ(eval("tolua.type(tolua.cast(node, 'CCNode'))"), "Node");
    EXPECT_EQ(eval("tolua.cast(node, 'CCNode') == node"), "true");
    EXPECT_EQ(eval("tolua.cast(node, 'CCNoSuchClass')"), "nil");
    EXPECT_EQ(eval("tolua.cast(node, 'CC')"), "nil");
}

TEST_F(DeprecatedRegistrars, OldCreatorsJoinTheClassesRegisteredUnderBareNames) {
    // Before the bare classes are registered, no global Menu exists; register_bare_classes creates
    // it.
    EXPECT_EQ(eval("Menu"), "nil");
    register_bare_classes(L, {"Menu", "Sequence", "LayerMultiplex", "FiniteTimeAction"});
    const int top = lua_gettop(L);
    // The extensions return 0 and leave the stack height as it was. With a null state they also
    // return 0.
    EXPECT_EQ(register_deprecated_extensions(L), 0);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(register_deprecated_extensions(nullptr), 0);

    // The array holds two menu items with a plain cc.Node between them, and the creator adds only
    // the items as children.
    ASSERT_EQ(lua("a, b = cc.MenuItemFont:create('a'), cc.MenuItemFont:create('b') "
                  "items = CCArray:create() items:addObject(a) items:addObject(cc.Node:create()) items:addObject(b) "
                  "menu = Menu:createWithArray(items)"),
              "");
    EXPECT_EQ(eval("tolua.type(menu)"), "cc.Menu");
    EXPECT_EQ(eval("menu:getChildrenCount()"), "2") << "only the menu items";
    auto* menu = static_cast<cocos2d::Menu*>(
        static_cast<cocos2d::Ref*>((lua_getglobal(L, "menu"), tolua_tousertype(L, -1, nullptr))));
    lua_pop(L, 1);
    // The same object is pushed again under the type "Menu", which makes the old methods reachable
    // on it. The check further down shows that this changes what tolua.type reports for the global
    // "menu" as well.
    tolua_pushusertype(L, menu, "Menu"); // as the old module pushed it
    lua_setglobal(L, "oldMenu");
    EXPECT_EQ(lua("oldMenu:alignItemsInColumnsWithArray(CCArray:create())"), "") << "an empty value vector";
    ASSERT_EQ(lua("numbers = CCArray:create() numbers:addObject(CCString:create('1')) "
                  "numbers:addObject(CCString:create('1')) oldMenu:alignItemsInColumnsWithArray(numbers)"),
              "");
    // Two column counts of 1 put one item in each row, so item a ends up above item b.
    EXPECT_EQ(eval("select(2, a:getPosition()) > select(2, b:getPosition())"), "true") << "one item per row";
    EXPECT_EQ(lua("oldMenu:alignItemsInRowsWithArray(numbers)"), "");
    EXPECT_EQ(eval("tolua.type(menu)"), "Menu") << "one user data per object";
    // The old method checks its self as an old "Menu", so a cc.Node passed as self is rejected.
    EXPECT_TRUE(holds(lua("Menu.alignItemsInRowsWithArray(cc.Node:create(), numbers)"),
                      "error in function 'alignItemsInRowsWithArray'."))
        << "self must be an old \"Menu\"";

    EXPECT_EQ(eval("tolua.type(LayerMultiplex:createWithArray(items))"), "cc.LayerMultiplex");
    ASSERT_EQ(lua("actions = CCArray:create() actions:addObject(cc.DelayTime:create(1)) "
                  "actions:addObject(cc.Node:create()) actions:addObject(cc.DelayTime:create(2))"),
              "");
    // The array's plain Node is skipped, so the sequence holds the delays of 1 and 2, and the
    // duration is 1 + 2 = 3.
    EXPECT_EQ(eval("Sequence:create(actions):getDuration()"), "3");
    // Two separate actions are not an array, so the call is handed on: 1 + 4 gives 5.
    EXPECT_EQ(eval("Sequence:create(cc.DelayTime:create(1), cc.DelayTime:create(4)):getDuration()"), "5")
        << "other calls go to the create of cc.Sequence";
    EXPECT_EQ(eval("cc.Sequence:create({cc.DelayTime:create(2)}):getDuration()"), "2") << "which stays as it was";
    EXPECT_TRUE(holds(lua("Sequence:createWithTwoActions(cc.DelayTime:create(1), cc.DelayTime:create(1))"),
                      "error in function 'createWithTwoActions'."))
        << "the actions are checked as the old \"FiniteTimeAction\"";
    EXPECT_TRUE(holds(lua("Menu:createWithArray(5)"), "error in function 'createWithArray'."));
}

TEST_F(DeprecatedRegistrars, OldAnimationCreatorTakesTheSpriteFramesOfAnArray) {
    EXPECT_EQ(eval("Animation"), "nil");
    register_bare_classes(L, {"Animation"});
    ASSERT_EQ(register_deprecated_extensions(L), 0);
    // The array holds a, then a Node, then b, then a CCString. Only the two sprite frames are
    // taken, so there are 2 delay units, and the second frame is b.
    ASSERT_EQ(lua("a = cc.SpriteFrame:create('a.png', {x = 0, y = 0, width = 8, height = 8}) "
                  "b = cc.SpriteFrame:create('b.png', {x = 8, y = 0, width = 8, height = 8}) "
                  "frames = CCArray:create() frames:addObject(a) frames:addObject(cc.Node:create()) "
                  "frames:addObject(b) frames:addObject(CCString:create('c'))"),
              "");
    const struct {
        const char* call;
        const char* delay;
    } cases[] = {
        {"Animation:createWithSpriteFrames(frames)", "0"},
        {"Animation:createWithSpriteFrames(frames, 0.25)", "0.25"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(lua(std::string("animation = ") + c.call), "") << c.call;
        EXPECT_EQ(eval("tolua.type(animation)"), "cc.Animation") << c.call;
        EXPECT_EQ(eval("animation:getDelayPerUnit()"), c.delay) << c.call;
        EXPECT_EQ(eval("animation:getLoops()"), "1") << c.call;
        EXPECT_EQ(eval("animation:getTotalDelayUnits()"), "2") << c.call << ": only the sprite frames";
        EXPECT_EQ(eval("animation:getSpriteFrames()[2] == b"), "true") << c.call;
    }
    // The frames stay with the animation after the array, the script and the pool let them go.
    auto* animation = static_cast<cocos2d::Animation*>(
        static_cast<cocos2d::Ref*>((lua_getglobal(L, "animation"), tolua_tousertype(L, -1, nullptr))));
    lua_pop(L, 1);
    ASSERT_NE(animation, nullptr);
    animation->retain();
    ASSERT_EQ(lua("frames:removeAllObjects() frames, a, b, animation = nil, nil, nil, nil collectgarbage('collect')"),
              "");
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(animation->getSpriteFrames().size(), 2);
    EXPECT_EQ(animation->getSpriteFrames().at(0)->getTextureFileName(), "a.png");
    EXPECT_EQ(animation->getSpriteFrames().at(1)->getRect().origin.x, 8);
    animation->release();

    // Other calls go to the createWithSpriteFrames of cc.Animation.
    ASSERT_EQ(lua("c = cc.SpriteFrame:create('c.png', {x = 0, y = 0, width = 4, height = 4}) "
                  "current = Animation:createWithSpriteFrames({c, c, c}, 0.5, 3)"),
              "");
    EXPECT_EQ(eval("current:getTotalDelayUnits() .. ' ' .. current:getDelayPerUnit() .. ' ' .. current:getLoops()"),
              "3 0.5 3");
    EXPECT_EQ(eval("Animation:createWithSpriteFrames({c}):getTotalDelayUnits()"), "1");
    EXPECT_EQ(eval("cc.Animation:createWithSpriteFrames({c}, 2):getDelayPerUnit()"), "2") << "which stays as it was";
    // A non-number delay and a non-table first argument both fail with
    // cc.Animation:createWithSpriteFrames' own error text.
    for (const char* call :
         {"Animation:createWithSpriteFrames(CCArray:create(), 'slow')", "Animation:createWithSpriteFrames(5)"}) {
        EXPECT_TRUE(holds(lua(call), "invalid arguments in function 'cc.Animation:createWithSpriteFrames'")) << call;
    }
}

TEST_F(DeprecatedRegistrars, OldLabelClassesComeWithTheOldClasses) {
    // With the cc global cleared, register_deprecated_bindings must create cc itself before it
    // adds the label classes and CCArray.
    lua_pushnil(L);
    lua_setglobal(L, "cc");
    EXPECT_EQ(eval("cc"), "nil");
    ASSERT_EQ(register_deprecated_bindings(L), 0);
    EXPECT_EQ(eval("type(cc.LabelBMFont) .. ' ' .. type(cc.LabelTTF) .. ' ' .. type(CCArray)"), "table table table");

    const struct {
        const char* create;
        const char* type;
    } cases[] = {
        {"cc.LabelTTF:create('one', 'sans-serif', 20)", "cc.LabelTTF"},
        {"cc.LabelTTF:create()", "cc.LabelTTF"},
        {"cc.LabelBMFont:create('one', 'fonts/score.fnt')", "cc.LabelBMFont"},
        {"cc.LabelBMFont:create()", "cc.LabelBMFont"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(lua(std::string("label = ") + c.create), "") << c.create;
        EXPECT_EQ(eval("tolua.type(label)"), c.type) << c.create;
        ASSERT_EQ(lua("label:setString('two words')"), "") << c.create;
        EXPECT_EQ(eval("label:getString()"), "two words") << c.create;
    }
    EXPECT_EQ(eval("cc.LabelBMFont:create('x', 'fonts/score.fnt'):getFntFile()"), "fonts/score.fnt");
    // A create call with two arguments matches neither form and is rejected; the message names 0
    // as the expected count.
    EXPECT_TRUE(holds(lua("cc.LabelTTF:create('one', 'sans-serif')"),
                      "cc.LabelTTF:create has wrong number of arguments: 2, was expecting 0"));
}
