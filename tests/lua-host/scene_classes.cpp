// The scene classes of the generated-module stand-in as scripts use them: what a Lua call does to
// the engine object, what it answers, the errors bad arguments raise, and the sample game's entry
// script building its title scene (headless: the default 960x640 design size).
#include "LuaStackTestKit.h"

#include <functional>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "lua-host/conversions/LuaObjectConversions.h"

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

class SceneClasses : public LuaHostTest {
public:
    void TearDown() override {
        Director::destroyInstance();
        LuaHostTest::TearDown();
    }

    // The engine object held by a Lua global.
    template <class T>
    T* global(const char* name) {
        lua_getglobal(L, name);
        T* object = nullptr;
        EXPECT_TRUE(read_native_object(L, -1, registered_lua_type(typeid(T)), &object, "test")) << name;
        lua_pop(L, 1);
        return object;
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each case runs one Lua statement on the same node and checks only the property that statement
// set. The cases cover both the two-number and the table form of a point, and both uniform and
// per-axis scale.
TEST_F(SceneClasses, NodeGeometryAndTintReachTheNode) {
    lua("node = cc.Node:create()");
    const struct {
        const char* code;
        std::function<bool(const Node&)> holds;
    } cases[] = {
        {"node:setPosition(12, -3.5)", [](const Node& n) { return n.getPosition() == Vec2(12, -3.5f); }},
        {"node:setPosition({x = 7, y = 8})", [](const Node& n) { return n.getPosition() == Vec2(7, 8); }},
        {"node:setAnchorPoint({x = 0, y = 1})", [](const Node& n) { return n.getAnchorPoint() == Vec2(0, 1); }},
        {"node:setScale(2)", [](const Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 2; }},
        {"node:setScale(2, 3)", [](const Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 3; }},
        {"node:setColor({r = 10, g = 20, b = 30})",
         [](const Node& n) { return n.getColor().r == 10 && n.getColor().g == 20 && n.getColor().b == 30; }},
        {"node:setOpacity(128)", [](const Node& n) { return n.getOpacity() == 128; }},
        {"node:setVisible(false)", [](const Node& n) { return !n.isVisible(); }},
    };
    // The cases run in order on one node, so a later case such as setVisible(false) never undoes
    // what an earlier predicate checked.
    for (const auto& c : cases) {
        lua(c.code);
        // The global is read again on every pass, so each check also confirms that the variable
        // still holds a value readable as a Node.
        EXPECT_TRUE(c.holds(*global<Node>("node"))) << c.code;
    }
    // getPosition gives Lua two separate numbers, x then y, so they are caught as px and py rather
    // than read from a table.
    lua("node:setPosition(5, 6); px, py = node:getPosition()");
    EXPECT_EQ(eval("px .. ',' .. py"), "5,6");
    // The statements and every global() read must leave the Lua stack empty.
    EXPECT_EQ(lua_gettop(L), 0);
}

// With no window the Director reports the 960x640 design size at origin 0, and nothing runs until
// runWithScene is called.
TEST_F(SceneClasses, DirectorSizesAndScenes) {
    EXPECT_EQ(eval("cc.Director:getInstance():getWinSize().width"), "960");
    EXPECT_EQ(eval("cc.Director:getInstance():getVisibleSize().height"), "640");
    EXPECT_EQ(eval("cc.Director:getInstance():getVisibleOrigin().x"), "0");
    EXPECT_EQ(eval("cc.Director:getInstance():getRunningScene()"), "nil");

    lua("first = cc.Scene:create(); cc.Director:getInstance():runWithScene(first)");
    // One frame of 1/60 s is ticked before each running-scene check, so the check sees the
    // Director after it has handled that frame.
    Director::getInstance()->mainLoop(1.0f / 60);
    // In Lua, == compares the userdata pushed for the running scene with the one held in first. It
    // holds when the same engine object comes back as the same Lua value, which ScriptIds checks
    // for repeated pushes.
    EXPECT_EQ(eval("cc.Director:getInstance():getRunningScene() == first"), "true");
    lua("second = cc.Scene:create(); cc.Director:getInstance():replaceScene(second)");
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(eval("cc.Director:getInstance():getRunningScene() == second"), "true");
    // tolua.type answers the registered class name of the userdata, here the Scene's rather than a
    // base class.
    EXPECT_EQ(eval("tolua.type(cc.Director:getInstance():getRunningScene())"), "cc.Scene");
}

// Three create forms: with no arguments, with a colour table that carries alpha, and with a colour
// plus a width and a height.
TEST_F(SceneClasses, LayerColorForms) {
    lua("whole = cc.LayerColor:create()"
        "; tinted = cc.LayerColor:create({r = 27, g = 36, b = 82, a = 200})"
        "; sized = cc.LayerColor:create({r = 1, g = 2, b = 3}, 100, 50)");
    // The no-argument form fills the whole design size, 960x640.
    EXPECT_EQ(global<LayerColor>("whole")->getContentSize(), Size(960, 640));
    const LayerColor* tinted = global<LayerColor>("tinted");
    EXPECT_EQ(tinted->getColor().b, 82);
    // The colour table's a = 200 becomes the layer's opacity.
    EXPECT_EQ(tinted->getOpacity(), 200);
    EXPECT_EQ(global<LayerColor>("sized")->getOpacity(), 255); // an absent alpha is opaque
    // The width and height arguments 100 and 50 set the content size directly, whatever the design
    // size.
    EXPECT_EQ(eval("sized:getContentSize().width .. 'x' .. sized:getContentSize().height"), "100x50");
    EXPECT_EQ(eval("tolua.type(sized)"), "cc.LayerColor");
}

TEST_F(SceneClasses, LabelTextColourAndOutline) {
    lua("label = cc.Label:createWithSystemFont('Đang khởi động game...', 'sans-serif', 28)");
    EXPECT_EQ(eval("label:getString()"), "Đang khởi động game...");
    // The size before any outline is kept, to measure how much the outline adds.
    const Size plain = global<Label>("label")->getContentSize();
    // A width over 100 shows that the 22-character UTF-8 string was really laid out, not left
    // empty.
    EXPECT_GT(plain.width, 100);

    lua("label:setTextColor({r = 255, g = 220, b = 0, a = 255}); label:enableOutline({r = 0, g = 0, b = 0}, 2)");
    const Label* label = global<Label>("label");
    EXPECT_EQ(label->getTextColor().g, 220);
    EXPECT_EQ(label->getOutlineSize(), 2);
    // An outline of size 2 grows each side by 2, so both dimensions grow by 4. For example, a
    // 200x30 label would become 204x34.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 4, plain.height + 4));
    lua("label:enableOutline({r = 9, g = 9, b = 9})"); // no size: the outline keeps its size
    EXPECT_EQ(label->getOutlineSize(), 2);
    // The outline colour is read back through getEffectColor.
    EXPECT_EQ(label->getEffectColor().r, 9);

    lua("label:setString('ZANT')");
    EXPECT_EQ(label->getString(), "ZANT");
    // After the font size come the dimensions table and the horizontal and vertical alignments.
    // The checks below show that 1 maps to CENTER and 2 to BOTTOM.
    lua("boxed = cc.Label:createWithSystemFont('a b c', 'sans-serif', 20, {width = 300, height = 40}, 1, 2)");
    const Label* boxed = global<Label>("boxed");
    EXPECT_EQ(boxed->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(boxed->getVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_EQ(boxed->getDimensions(), Size(300, 40));
}

// Vertex counts show what each call adds. A solid rect adds 6 vertices. A solid circle adds 3 per
// segment: 12 segments give 36, and the form with two extra numbers before the colour gives 8
// segments, so 24.
TEST_F(SceneClasses, DrawNodeShapes) {
    lua("shapes = cc.DrawNode:create()"
        "; shapes:drawSolidRect({x = 0, y = 0}, {x = 10, y = 20}, {r = 1, g = 0, b = 0, a = 1})");
    DrawNode* shapes = global<DrawNode>("shapes");
    EXPECT_EQ(shapes->getVertexCount(), 6u);
    lua("shapes:drawSolidCircle({x = 5, y = 5}, 4, 0, 12, {r = 0, g = 1, b = 0, a = 1})");
    EXPECT_EQ(shapes->getVertexCount(), 6u + 36u);
    lua("shapes:drawSolidCircle({x = 5, y = 5}, 4, 0, 8, 2, 1, {r = 0, g = 1, b = 0, a = 1})");
    EXPECT_EQ(shapes->getVertexCount(), 6u + 36u + 24u);
    // clear() drops every vertex drawn so far.
    lua("shapes:clear()");
    EXPECT_EQ(shapes->getVertexCount(), 0u);
}

// Each row's statement goes through error(), which answers the message the call raised. The row
// passes when its expected text is anywhere in that message.
TEST_F(SceneClasses, BadArgumentsRaiseErrorsNamingTheCall) {
    lua("node = cc.Node:create(); shapes = cc.DrawNode:create(); label = cc.Label:createWithSystemFont('a', "
        "'sans-serif', 9)");
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"node:setPosition('left')", "invalid arguments in function 'cc.Node:setPosition'"},
        {"node:setPosition(1, 2, 3)", "cc.Node:setPosition has wrong number of arguments: 3, was expecting 2"},
        {"node:setAnchorPoint(0.5, 0.5)", "cc.Node:setAnchorPoint has wrong number of arguments: 2, was expecting 1"},
        {"node:setColor(7)", "invalid arguments in function 'cc.Node:setColor'"},
        {"cc.Director:getInstance():runWithScene(node)", "invalid arguments in function 'cc.Director:runWithScene'"},
        {"cc.LayerColor:create({r = 1}, 5)", "cc.LayerColor:create has wrong number of arguments: 2, was expecting 1"},
        {"cc.Label:createWithSystemFont('a', 'serif')",
         "cc.Label:createWithSystemFont has wrong number of arguments: 2, was expecting 3"},
        {"cc.Label:createWithSystemFont('a', 'serif', 9, {width = 0, height = 0}, 3)",
         "cc.Label:createWithSystemFont: alignment 3 is not 0, 1 or 2"},
        {"label:enableOutline()", "cc.Label:enableOutline has wrong number of arguments: 0, was expecting 1"},
        {"shapes:drawSolidCircle({x = 0, y = 0}, 4, 0, -1, {r = 1, g = 1, b = 1, a = 1})",
         "cc.DrawNode:drawSolidCircle: segments -1 is not between 0 and 4096"},
        {"shapes:drawSolidCircle({x = 0, y = 0}, 4, 0, 1e9, {r = 1, g = 1, b = 1, a = 1})",
         "is not between 0 and 4096"},
        {"shapes:drawSolidRect({x = 0, y = 0}, {x = 1, y = 1})",
         "cc.DrawNode:drawSolidRect has wrong number of arguments: 2, was expecting 3"},
        {"cc.Node.setPosition(label, 1, 2); cc.Label.setString(node, 'x')",
         "invalid 'cobj' in function 'cc.Label:setString'"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(contains(error(c.code), c.message)) << c.code << " -> " << error(c.code);
    // Every rejected drawSolidCircle and drawSolidRect call left the DrawNode empty, so the
    // argument checks run before anything is drawn.
    EXPECT_EQ(global<DrawNode>("shapes")->getVertexCount(), 0u);
    EXPECT_EQ(lua_gettop(L), 0);
}

// The sample game's src/main.lua, run as the client runs it: it puts its title scene up.
TEST_F(SceneClasses, SampleEntryScriptShowsItsTitleScene) {
    // When the script fails, Lua's error text is on top of the stack and is printed with the
    // failed assertion.
    ASSERT_EQ(luaL_dofile(L, ZANT_SOURCE_DIR "/sample/src/main.lua"), 0) << lua_tostring(L, -1);
    Director::getInstance()->mainLoop(1.0f / 60);
    // The script's own failure lines must not appear in the log.
    for (const std::string& line : logLines)
        EXPECT_FALSE(contains(line, "sample: cannot show") || contains(line, "modules are missing")) << line;

    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    const auto& children = scene->getChildren();
    // Exactly three children, read in the order they were added: the background layer, the title,
    // then the subtitle.
    ASSERT_EQ(children.size(), 3u);
    const auto* layer = dynamic_cast<LayerColor*>(children.at(0));
    const auto* title = dynamic_cast<Label*>(children.at(1));
    const auto* subtitle = dynamic_cast<Label*>(children.at(2));
    ASSERT_TRUE(layer && title && subtitle);
    EXPECT_EQ(layer->getContentSize(), Size(960, 640));
    EXPECT_EQ(layer->getColor().r, 27);
    EXPECT_EQ(title->getString(), "ZANT");
    // x = 480 is half the 960 width. The y values 380 and 280 lie 60 above and 40 below the
    // vertical centre, 320.
    EXPECT_EQ(title->getPosition(), Vec2(480, 380));
    EXPECT_EQ(subtitle->getString(), "Đang khởi động game...");
    EXPECT_EQ(subtitle->getPosition(), Vec2(480, 280));
}

} // namespace
