// The windowed view on a real display (Xvfb in CI): the context is current and has OpenGL 2.0, the
// requested bit depths are there, and what is drawn can be read back.

#include "engine/platform/GLViewImpl.h"
#include "tests/kit/Display.h"

// Before GLFW's header, which would otherwise bring GL/gl.h.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

class WindowedView : public ::testing::Test {
protected:
    void SetUp() override {
        ZANT_SKIP_WITHOUT_DISPLAY();
        unsetenv("ZANT_HEADLESS");
        GLContextAttrs attrs;
        attrs.depthBits = 24;
        attrs.stencilBits = 8;
        GLView::setGLContextAttrs(attrs);
        view = GLViewImpl::createWithRect("readback", Rect(0, 0, 64, 48), 1.0f);
        ASSERT_NE(view, nullptr);
        view->retain();
        ASSERT_FALSE(view->isHeadless()) << "a display is set but no window opened";
    }
    void TearDown() override {
        if (view) {
            view->end();
            view->release();
        }
    }
    GLViewImpl* view = nullptr;
};

struct Rgba {
    GLubyte r, g, b, a;
};

Rgba readPixel(int x, int y) {
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

} // namespace

TEST_F(WindowedView, ClearColourReadsBack) {
    ASSERT_TRUE(view->isOpenGLReady());
    ASSERT_NE(view->getWindow(), nullptr);
    const struct {
        float r, g, b;
        Rgba expected;
    } colours[] = {
        {1.0f, 0.0f, 0.0f, {255, 0, 0, 255}},
        {0.0f, 0.0f, 1.0f, {0, 0, 255, 255}},
        {0.2f, 0.6f, 0.4f, {51, 153, 102, 255}},
    };
    for (const auto& c : colours) {
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const auto& point : {std::pair<int, int>{0, 0}, {63, 47}, {32, 24}}) {
            const Rgba got = readPixel(point.first, point.second);
            EXPECT_NEAR(got.r, c.expected.r, 1);
            EXPECT_NEAR(got.g, c.expected.g, 1);
            EXPECT_NEAR(got.b, c.expected.b, 1);
            EXPECT_EQ(got.a, c.expected.a);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    view->swapBuffers();
    view->pollEvents();
    EXPECT_FALSE(view->windowShouldClose());
}

TEST_F(WindowedView, CompatibilityContextOfOpenGL2) {
    // Fixed-function calls are valid only in a compatibility context.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Entry points beyond OpenGL 1.1 are resolved on their first call.
    EXPECT_GE(epoxy_gl_version(), 20);
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    EXPECT_NE(shader, 0u);
    glDeleteShader(shader);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    EXPECT_NE(buffer, 0u);
    glDeleteBuffers(1, &buffer);
    GLint depthBits = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(depthBits, 24);
    EXPECT_GE(stencilBits, 8);
}

// The design area is letterboxed: the GL viewport follows the view's mapping.
TEST_F(WindowedView, ViewportFollowsDesignResolution) {
    view->setDesignResolutionSize(48, 48, ResolutionPolicy::SHOW_ALL);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 8);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 48);
    EXPECT_EQ(viewport[3], 48);

    // Only the viewport gets the quad: the bars keep the clear colour.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glRectf(-1, -1, 1, 1);
    EXPECT_EQ(readPixel(2, 24).r, 0);
    EXPECT_EQ(readPixel(32, 24).r, 255);
    EXPECT_EQ(readPixel(61, 24).r, 0);
}

TEST_F(WindowedView, EndClosesTheWindow) {
    view->end();
    EXPECT_EQ(view->getWindow(), nullptr);
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_TRUE(view->windowShouldClose());
}

TEST_F(WindowedView, ZoomAndPositionMoveTheWindow) {
    view->setWindowPosition(30, 40);
    EXPECT_EQ(view->getWindowPosition(), Vec2(30, 40));
    view->setFrameZoomFactor(2.0f);
    EXPECT_EQ(view->getFrameSize(), Size(64, 48));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(view->getWindow(), &width, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 96);
}
