// The OpenGL bindings in a real window (Xvfb in CI): the "gl" table against a GL context, a
// GLNode's draw handler called by the renderer, and cc.DrawPrimitives' pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Renderer.h"
#include "tests/bindings/lua_window.h"
#include "tests/bindings/pixel_checks.h"

using namespace cocos2d;
using namespace rendertest;
using bindingtest::expectPixels;

namespace {

using GlWindow = LuaWindowTest;

// The floats in the buffer bound to GL_ARRAY_BUFFER, as many as it holds.
std::vector<GLfloat> arrayBufferFloats() {
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    std::vector<GLfloat> stored(std::size_t(bytes) / sizeof(GLfloat), 99.0f);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(stored.size() * sizeof(GLfloat)), stored.data());
    return stored;
}

} // namespace

TEST_F(GlWindow, GlFunctionsAgainstTheContext) {
    int buffer = 0;
    ASSERT_EQ(lua("return dofile('" ZANT_SOURCE_DIR "/tests/bindings/gl/context_cases.lua')", &buffer), "");
    // The upload is in the buffer as floats.
    std::vector<GLfloat> stored(6, 99.0f);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 6 * sizeof(GLfloat), stored.data());
    EXPECT_EQ(stored, (std::vector<GLfloat>{-1, -1, 1, -1, -1, 1}));
    // bufferSubData's offset counts floats.
    ASSERT_EQ(lua("gl.bufferSubData(0x8892, 2, 2, {7, '8'})"), "");
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 6 * sizeof(GLfloat), stored.data());
    EXPECT_EQ(stored, (std::vector<GLfloat>{-1, -1, 7, 8, -1, 1}));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A data table is read for its count: the elements it lacks, or holds as no number, upload as 0.
TEST_F(GlWindow, DataTablesAreReadForTheirCount) {
    const struct {
        const char* upload;
        std::vector<GLfloat> stored;
    } cases[] = {
        {"gl.bufferData(0x8892, 3, {1, 2}, 0x88E4)", {1, 2, 0}},
        {"gl.bufferData(0x8892, 4, {1, nil, 3}, 0x88E4)", {1, 0, 3, 0}},
        {"gl.bufferData(0x8892, 2, {1, 'x', 3}, 0x88E4)", {1, 0}},
        {"gl.bufferData(0x8892, 0, {1}, 0x88E4)", {}},
        {"gl.bufferData(0x8892, 4, {1, 2, 3, 4}, 0x88E4) gl.bufferSubData(0x8892, 1, 2, {9})", {1, 9, 0, 4}},
    };
    int buffer = 0;
    ASSERT_EQ(lua("local b = gl._createBuffer() gl._bindBuffer(0x8892, b) return b", &buffer), "");
    for (const auto& c : cases) {
        ASSERT_EQ(lua(c.upload), "") << c.upload;
        EXPECT_EQ(arrayBufferFloats(), c.stored) << c.upload;
    }
    // A count beyond the bound is refused before anything is reserved or uploaded.
    ASSERT_EQ(lua("gl.bufferData(0x8892, 2, {5, 6}, 0x88E4)"), "");
    const std::string error = lua("gl.bufferData(0x8892, 2^26 + 1, {}, 0x88E4)");
    EXPECT_NE(error.find("error in function 'glBufferData'.\n     argument #2 is 'number'; 'count of 0 to 1048576'"),
              std::string::npos)
        << error;
    EXPECT_EQ(arrayBufferFloats(), (std::vector<GLfloat>{5, 6}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(lua("gl._bindBuffer(0x8892, 0) gl._deleteBuffer(" + std::to_string(buffer) + ")"), "");
}

TEST_F(GlWindow, DrawHandlerGetsTheVisitsTransformAndFlags) {
    frame(); // the scene starts running
    ASSERT_EQ(lua(R"(
        node = cc.GLNode:create()
        assert(tolua.type(node) == "cc.GLNode")
        cc.Director:getInstance():getRunningScene():addChild(node)
        node:setPosition(30, 40)
        calls = {}
        node:registerScriptDrawHandler(function(transform, flags)
            calls[#calls + 1] = { transform = transform, flags = flags }
        end)
    )"),
              "");
    frame();
    ASSERT_EQ(lua(R"(
        assert(#calls == 1, #calls)
        local t = calls[1].transform
        local expected = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 30, 40, 0, 1 }
        assert(#t == 16)
        for i = 1, 16 do assert(t[i] == expected[i], i .. ": " .. t[i]) end
        -- A first visit: transform and content size are both new.
        assert(calls[1].flags == 3, calls[1].flags)
    )"),
              "");
    // The next visit: nothing changed, so no flags; a second handler replaces the first.
    ASSERT_EQ(lua("node:registerScriptDrawHandler(function(t, flags) second = flags end)"), "");
    frame();
    ASSERT_EQ(lua("assert(#calls == 1 and second == 0, tostring(second))"), "");
    // Without a handler the command still runs and calls nothing.
    ASSERT_EQ(lua("node:unregisterScriptDrawHandler(); second = nil"), "");
    frame();
    EXPECT_EQ(director()->getRenderer()->getLastFrameCommandCount(), 1u);
    EXPECT_EQ(lua("assert(second == nil)"), "");
}

// A draw handler that removes a node whose command is queued after its own in the same frame:
// the renderer keeps that node alive until the frame is drawn, then lets it go.
TEST_F(GlWindow, DrawHandlerRemovingANodeQueuedLaterInTheFrame) {
    const char* victims[] = {
        "local n = cc.GLNode:create() n:registerScriptDrawHandler(function() end) return n",
        "return cc.LayerColor:create({ r = 255, g = 0, b = 0, a = 255 }, 40, 40)",
    };
    frame(); // the scene starts running
    for (const char* victim : victims) {
        ASSERT_EQ(lua(std::string("local function make() ") + victim + R"( end
            local scene = cc.Director:getInstance():getRunningScene()
            scene:removeAllChildren()
            remover = cc.GLNode:create()
            scene:addChild(remover)
            victim = make()
            scene:addChild(victim)
        )"),
                  "")
            << victim;
        frame(); // both are drawn; the scene holds them alone from now on
        ASSERT_EQ(lua(R"(
            removals = 0
            remover:registerScriptDrawHandler(function()
                if victim:getParent() then
                    victim:removeFromParent()
                    removals = removals + 1
                    aliveAfterRemoval = pcall(victim.getParent, victim)
                end
            end)
        )"),
                  "");
        frame(); // the victim is queued behind the remover, and removed before its command runs
        EXPECT_EQ(director()->getRenderer()->getLastFrameCommandCount(), 2u) << victim;
        EXPECT_EQ(lua("assert(removals == 1 and aliveAfterRemoval)"), "") << victim;
        // Drawn, the frame lets it go: the scene held it no more.
        EXPECT_EQ(lua("assert(not pcall(victim.getParent, victim))"), "") << victim;
        frame();
        EXPECT_EQ(director()->getRenderer()->getLastFrameCommandCount(), 1u) << victim;
    }
    ASSERT_EQ(lua("remover:removeFromParent() remover, victim = nil, nil"), "");
}

// A draw handler that gives a node queued after it in the same frame a new texture (a label's new
// text): the command already queued draws with the texture it was queued with, which the renderer
// keeps until the frame is drawn.
TEST_F(GlWindow, DrawHandlerReplacingATextureQueuedLaterInTheFrame) {
    frame();
    ASSERT_EQ(lua(R"(
        local scene = cc.Director:getInstance():getRunningScene()
        scene:removeAllChildren()
        remover = cc.GLNode:create()
        scene:addChild(remover)
        label = cc.Label:createWithSystemFont("first", "Arial", 20)
        label:setPosition(60, 60)
        scene:addChild(label)
    )"),
              "");
    frame();
    ASSERT_EQ(lua(R"(
        texts = 0
        remover:registerScriptDrawHandler(function()
            texts = texts + 1
            label:setString("text " .. texts)
            collectgarbage()
        end)
    )"),
              "");
    frame();
    frame();
    EXPECT_EQ(director()->getRenderer()->getLastFrameCommandCount(), 2u);
    EXPECT_EQ(lua("assert(texts == 2)"), "");
    ASSERT_EQ(lua("remover:removeFromParent() label:removeFromParent() remover, label = nil, nil"), "");
}

TEST_F(GlWindow, GlNodeFunctionsCheckTheirArguments) {
    const struct {
        const char* call;
        const char* firstLine;
    } cases[] = {
        {"cc.GLNode.create()", "error in function 'create'."},
        {"cc.GLNode:create(1)", "error in function 'create'."},
        {"cc.GLNode:create():setShaderProgram({})", "error in function 'setShaderProgram'."},
        {"cc.GLNode:create():setShaderProgram(nil, 1)", "error in function 'setShaderProgram'."},
        {"cc.GLNode:create():registerScriptDrawHandler(1)", "error in function 'registerScriptDrawHandler'."},
        {"cc.GLNode:create():registerScriptDrawHandler(nil)", "error in function 'registerScriptDrawHandler'."},
        {"cc.GLNode:create():unregisterScriptDrawHandler(1)", "error in function 'unregisterScriptDrawHandler'."},
    };
    for (const auto& c : cases) {
        const std::string error = lua(c.call);
        EXPECT_NE(error.find(c.firstLine), std::string::npos) << c.call << ": " << error;
    }
    EXPECT_EQ(lua("cc.GLNode:create():setShaderProgram(nil)"), "");
    EXPECT_NE(lua("cc.GLNode.setShaderProgram(nil, nil)").find("invalid 'self' in function 'setShaderProgram'"),
              std::string::npos);
}

// A GLNode at (20, 0) draws in its own space: what it draws lands 20 pixels to the right.
TEST_F(GlWindow, DrawPrimitivesDrawThroughTheNodesTransform) {
    frame();
    ASSERT_EQ(lua(R"(
        local node = cc.GLNode:create()
        node:setPosition(20, 0)
        cc.Director:getInstance():getRunningScene():addChild(node)
        node:registerScriptDrawHandler(function()
            local D = cc.DrawPrimitives
            D.drawSolidRect({ x = 10, y = 10 }, { x = 50, y = 40 }, { r = 1, g = 0, b = 0, a = 1 })
            D.drawColor4B(255, 255, 0, 255)
            D.setPointSize(9)
            D.drawPoint({ x = 100, y = 100 })
            -- 511 keeps its low 8 bits (255); 1.9 is truncated to 1.
            D.drawColor4B(511, 1.9, 0, 255)
            D.drawPoints({ { x = 140, y = 50 }, { x = 150 }, { x = 0, y = 0 } }, 2)
            D.drawColor4F(0, 0, 1, 1)
            D.drawLine({ x = 0, y = 130.5 }, { x = 100, y = 130.5 }) -- along the centres of a pixel row
        end)
    )"),
              "");
    expectPixels(frame(), {
                              {50, 25, kRed},
                              {31, 11, kRed},
                              {69, 39, kRed},
                              {28, 25, kBlack},
                              {72, 25, kBlack},
                              {120, 100, kYellow},
                              {123, 103, kYellow},
                              {127, 100, kBlack},
                              {120, 107, kBlack},
                              {160, 50, Color4B(255, 1, 0, 255)},
                              {170, 0, Color4B(255, 1, 0, 255)},
                              {70, 130, kBlue},
                          });
}
