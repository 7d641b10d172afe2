// The drawing extensions against a real GL context (Xvfb in CI): draw-node primitives as pixels,
// shader programs compiled by the driver with their uniform arrays read back from GL, and texture
// parameters as GL holds them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "tests/bindings/lua_window.h"
#include "tests/bindings/pixel_checks.h"
#include "tests/kit/LogCapture.h"

using namespace cocos2d;
using namespace rendertest;
using bindingtest::expectPixels;

namespace {

// writeFile writes into the test's file folder, so GLProgram:create and addImage can load the
// files by their bare names.
class DrawingWindow : public LuaWindowTest {
protected:
    void writeFile(const std::string& name, const std::string& text) { std::ofstream(files.path() + name) << text; }
};

// The vertex shader passes the position straight through; only the fragment shader's uniforms are
// checked.
const char* const kVertexShader = R"(
attribute vec4 a_position;
void main() { gl_Position = a_position; }
)";

// Every uniform takes part in the colour, so the driver keeps them all.
const char* const kFragmentShader = R"(
uniform ivec2 u_i2[2];
uniform ivec3 u_i3;
uniform ivec4 u_i4;
uniform mat2 u_m2;
uniform mat3 u_m3;
uniform mat4 u_m4;
uniform vec2 u_v2;
void main() {
    float i = float(u_i2[0].x + u_i2[1].y + u_i3.z + u_i4.w);
    float m = u_m2[1][1] + u_m3[2][2] + u_m4[3][3];
    gl_FragColor = vec4(i, m, u_v2.x, u_v2.y);
}
)";

} // namespace

// Each primitive is probed inside, on its outline and just outside. The half-pixel coordinates
// such as 70.5 put one-pixel lines on pixel centres, so the probes land on them.
TEST_F(DrawingWindow, DrawNodePrimitivesAreDrawn) {
    frame();
    ASSERT_EQ(lua(R"(
        local node = cc.DrawNode:create()
        cc.Director:getInstance():getRunningScene():addChild(node)
        local function c(r, g, b) return { r = r, g = g, b = b, a = 1 } end
        node:drawSolidPoly({ { x = 10, y = 10 }, { x = 50, y = 10 }, { x = 50, y = 40 }, { x = 10, y = 40 } }, 4, c(1, 0, 0))
        node:drawPoly({ { x = 70.5, y = 10.5 }, { x = 110.5, y = 10.5 }, { x = 110.5, y = 50.5 }, { x = 70.5, y = 50.5 } },
            4, true, c(0, 1, 0))
        node:drawPoly({ { x = 70.5, y = 60.5 }, { x = 110.5, y = 60.5 }, { x = 110.5, y = 80.5 } }, 3, false, c(0, 1, 0))
        node:drawPoints({ { x = 140, y = 20 }, { x = 170, y = 20 } }, 2, 8, c(0, 0, 1))
        node:drawPoints({ { x = 150.5, y = 100.5 } }, 1, c(1, 1, 0))
        node:drawCatmullRom({ { x = 10, y = 120.5 }, { x = 60, y = 120.5 }, { x = 110, y = 120.5 } }, 30, c(1, 1, 1))
        node:drawPolygon({ { x = 130, y = 60 }, { x = 170, y = 60 }, { x = 170, y = 90 }, { x = 130, y = 90 } }, 4,
            c(1, 0, 0), 2, c(0, 0, 1))
    )"),
              "");
    // The solid polygon spans x 10 to 50, so (30, 25) is red while x 8 and x 52 are black. The
    // open polygon has no side from (110.5, 80.5) back to (70.5, 60.5), so (70.5, 70) stays black.
    // Points of size 8 cover 4 pixels each way: (142, 22) is blue, and (146, 20), between the two
    // points, is black.
    expectPixels(frame(),
                 {
                     {30, 25, kRed},          {8, 25, kBlack},        {52, 25, kBlack},   // solid polygon
                     {70.5, 30, kGreen},      {90, 10.5, kGreen},     {90, 30, kBlack},   // closed outline, not filled
                     {90, 50.5, kGreen},      {110.5, 70, kGreen},    {70.5, 70, kBlack}, // open: no closing side
                     {142, 22, kBlue},        {172, 18, kBlue},       {146, 20, kBlack},  // sized points
                     {150.5, 100.5, kYellow}, {152.5, 100.5, kBlack},                     // a point one wide
                     {35, 120.5, kWhite},     {100, 120.5, kWhite},   {60, 124, kBlack},  // the spline
                     {150, 75, kRed},         {129.5, 75, kBlue},     {150, 91.5, kBlue},
                     {150, 95, kBlack}, // fill and border
                 });
}

TEST_F(DrawingWindow, ProgramUniformArraysReachGL) {
    writeFile("uniforms.vsh", kVertexShader);
    writeFile("uniforms.fsh", kFragmentShader);
    frame();
    int program = 0;
    // Every value is set through a location from getUniform. The values are then read back from
    // GL, not from the binding.
    ASSERT_EQ(lua(R"(
        local program = cc.GLProgram:create("uniforms.vsh", "uniforms.fsh")
        assert(program:getProgram() ~= 0)
        local function at(name) return program:getUniform(name).location end
        local i2 = program:getUniform("u_i2")
        assert(i2.size == 2 and i2.type == 0x8B53 and i2.name == "u_i2", i2.size .. " " .. i2.type)
        local attrib = program:getVertexAttrib("a_position")
        assert(attrib.name == "a_position" and attrib.type == 0x8B52 and attrib.size == 1)
        assert(program:getVertexAttrib("a_missing") == nil and program:getUniform("u_missing") == nil)
        assert(program:setUniformLocationWith2iv(at("u_i2"), { 1, 2, 3, 4 }, 2) == program)
        program:setUniformLocationWith3iv(at("u_i3"), { 5, 6.9, -7.9 }, 1)
        program:setUniformLocationWith4iv(at("u_i4"), { [1] = 8, [3] = 10, [4] = 11, [5] = 99 }, 1)
        program:setUniformLocationWithMatrix2fv(at("u_m2"), { 0.5, 1.5, 2.5, 3.5 }, 1)
        program:setUniformLocationWithMatrix3fv(at("u_m3"), { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, 1)
        local sixteen = {}
        for i = 1, 16 do sixteen[i] = i / 4 end
        program:setUniformLocationWithMatrix4fv(at("u_m4"), sixteen, 1)
        program:setUniformLocationF32(at("u_v2"), 0.25, 0.75)
        return program:getProgram()
    )",
                  &program),
              "");
    ASSERT_NE(program, 0);
    const struct {
        const char* name;
        std::vector<int> ints;
    } intCases[] = {
        {"u_i2[0]", {1, 2}},
        {"u_i2[1]", {3, 4}},
        {"u_i3", {5, 6, -7}},
        {"u_i4", {8, 0, 10, 11}},
    };
    for (const auto& c : intCases) {
        // The vector is filled with 99 first, so an element that GL never wrote shows up in the
        // comparison.
        std::vector<GLint> got(c.ints.size(), 99);
        glGetUniformiv(GLuint(program), glGetUniformLocation(GLuint(program), c.name), got.data());
        EXPECT_EQ(got, c.ints) << c.name;
    }
    std::vector<float> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back(float(i) / 4);
    const struct {
        const char* name;
        std::vector<float> floats;
    } floatCases[] = {
        {"u_m2", {0.5f, 1.5f, 2.5f, 3.5f}},
        {"u_m3", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"u_m4", sixteen},
        {"u_v2", {0.25f, 0.75f}},
    };
    for (const auto& c : floatCases) {
        std::vector<GLfloat> got(c.floats.size(), 99.0f);
        glGetUniformfv(GLuint(program), glGetUniformLocation(GLuint(program), c.name), got.data());
        EXPECT_EQ(got, c.floats) << c.name;
    }
}

// A program whose vertex shader fails to compile still comes back as a cc.GLProgram with program 0
// and no uniforms. Its setters still return the program, and the failure goes to the log.
TEST_F(DrawingWindow, AProgramThatDoesNotCompileIsStillReturned) {
    writeFile("broken.vsh", "void main() { gl_Position = undefined_thing; }");
    writeFile("uniforms.fsh", kFragmentShader);
    frame();
    testkit::LogCapture log;
    EXPECT_EQ(lua(R"(
        local program = cc.GLProgram:create("broken.vsh", "uniforms.fsh")
        assert(tolua.type(program) == "cc.GLProgram" and program:getProgram() == 0)
        assert(program:getUniform("u_i3") == nil)
        assert(program:setUniformLocationWith3iv(0, { 1, 2, 3 }, 1) == program)
    )"),
              "");
    EXPECT_TRUE(log.contains("GLProgram: the vertex shader does not compile")) << ::testing::PrintToString(log.lines());
}

TEST_F(DrawingWindow, TextureParametersReachGL) {
    // picture writes a 4 by 4 red PNG named tile.png for the texture cache to load.
    picture("tile.png", 4, 4, [](int, int) { return kRed; });
    frame();
    int name = 0;
    ASSERT_EQ(lua(R"(
        local texture = cc.Director:getInstance():getTextureCache():addImage("tile.png")
        texture:setTexParameters(0x2600, 0x2600, 0x2901, 0x8370)
        return texture:getName()
    )",
                  &name),
              "");
    ASSERT_NE(name, 0);
    // glGetTexParameteriv reads the texture bound to GL_TEXTURE_2D, so the texture is bound first
    // and unbound after the checks.
    glBindTexture(GL_TEXTURE_2D, GLuint(name));
    // The four values passed to setTexParameters are expected back in order, as min filter, mag
    // filter, wrap S and wrap T.
    const struct {
        GLenum parameter;
        GLint value;
    } cases[] = {
        {GL_TEXTURE_MIN_FILTER, GL_NEAREST},
        {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
        {GL_TEXTURE_WRAP_S, GL_REPEAT},
        {GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT},
    };
    for (const auto& c : cases) {
        GLint got = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, c.parameter, &got);
        EXPECT_EQ(got, c.value) << std::hex << c.parameter;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
