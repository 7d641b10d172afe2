#pragma once

#include "engine/platform/GLView.h"

namespace cocos2d {

// The desktop view: a GLFW window with an OpenGL compatibility context (2.0 or later),
// or, when ZANT_HEADLESS=1 or no display can be opened, a headless view with no window and no GL
// that still keeps the frame and design sizes, so the whole program runs without a screen.
class GLViewImpl : public GLView {
public:
    // Window size on screen = rect size x frameZoomFactor; the frame size is the rect size.
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
    static GLViewImpl* create(const std::string& viewName);

    // True when the environment asks for no window or offers no display.
    static bool isHeadlessEnvironment();
    // Content scale of the primary monitor (1.0 at 96 dpi); 1.0 when there is no display.
    static float getDisplayContentScale();

    bool isOpenGLReady() override;
    void end() override;
    void swapBuffers() override;
    void pollEvents() override;
    bool windowShouldClose() override;
    bool isHeadless() const override { return _window == nullptr; }
    GLFWwindow* getWindow() const override { return _window; }

    void setViewName(const std::string& name) override;
    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoomFactor) override;
    void setWindowPosition(int x, int y) override;
    Vec2 getWindowPosition() const override;

protected:
    GLViewImpl() = default;
    ~GLViewImpl() override;

    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);
    void onViewPortChanged() override;

private:
    bool openWindow(const Rect& rect);
    void installWindowCallbacks();
    void resizeWindowToFrame();
    void destroyWindow();

    GLFWwindow* _window = nullptr;
    bool _ended = false;
};

} // namespace cocos2d
