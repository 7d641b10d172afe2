#include "engine/platform/GLViewImpl.h"

#include "engine/base/Log.h"
#include "engine/platform/KeyboardInput.h"

// Before GLFW's header, which would otherwise bring GL/gl.h.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace cocos2d {

namespace {

// OpenGL 2.0, as libepoxy numbers versions.
const int kLeastGLVersion = 20;

// GLFW is process-wide; it stays initialised while any user (window or query) needs it.
int glfwUsers = 0;

// An X server resets when its last client leaves and refuses connections for a moment while it
// does; a view opened right after another one closed would then find no display. A few short
// retries ride that out.
bool initGlfwWithRetries() {
    const int attempts = 5;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (glfwInit())
            return true;
        if (attempt < attempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool acquireGlfw() {
    if (glfwUsers == 0) {
        glfwSetErrorCallback([](int code, const char* text) { log("GLFW error 0x%x: %s", code, text); });
        if (!initGlfwWithRetries())
            return false;
    }
    ++glfwUsers;
    return true;
}

void releaseGlfw() {
    if (glfwUsers > 0 && --glfwUsers == 0)
        glfwTerminate();
}

// The display's scale is asked just before the first window opens. Closing GLFW after the
// question and starting it again for the window would connect to the X server twice (with its
// extensions and input method each time): the question's use is kept for the next window.
bool keptForWindow = false;

bool acquireGlfwForWindow() {
    if (!keptForWindow)
        return acquireGlfw();
    keptForWindow = false;
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's driver keeps a few small allocations past its unloading when GLFW closes the display,
// and the leak checker then cannot even tell which library made them. Kept loaded to the end of
// the process, the driver still holds them and nothing is reported.
void keepGLDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void keepGLDriversLoaded() {}
#endif

bool envIsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool headlessRequested() {
    const char* value = std::getenv("ZANT_HEADLESS");
    return value && std::strcmp(value, "1") == 0;
}

GLViewImpl* viewOf(GLFWwindow* window) {
    return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window));
}

} // namespace

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, rect, frameZoomFactor)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f);
}

bool GLViewImpl::isHeadlessEnvironment() {
    return headlessRequested() || (!envIsSet("DISPLAY") && !envIsSet("WAYLAND_DISPLAY"));
}

float GLViewImpl::getDisplayContentScale() {
    if (isHeadlessEnvironment())
        return 1.0f;
    if (!keptForWindow) {
        if (!acquireGlfw())
            return 1.0f;
        keptForWindow = true;
    }
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
        glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    return scaleX > 0.0f ? scaleX : 1.0f;
}

GLViewImpl::~GLViewImpl() {
    destroyWindow();
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f) {
        log("GLView: refused frame size %.0fx%.0f", rect.size.width, rect.size.height);
        return false;
    }
    GLView::setViewName(viewName);
    GLView::setFrameZoomFactor(frameZoomFactor);
    GLView::setFrameSize(rect.size.width, rect.size.height);

    if (headlessRequested()) {
        log("GLView: ZANT_HEADLESS=1, running headless");
    } else if (isHeadlessEnvironment()) {
        log("GLView: no display (DISPLAY and WAYLAND_DISPLAY unset), running headless");
    } else if (!openWindow(rect)) {
        log("GLView: could not open a window on the display, running headless");
    }
    return true;
}

bool GLViewImpl::openWindow(const Rect& rect) {
    if (!acquireGlfwForWindow())
        return false;

    const GLContextAttrs attrs = getGLContextAttrs();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // No version hint: the driver then gives its compatibility context, which the fixed-function
    // "gl" calls of the scripts need.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);

    const int width = int(rect.size.width * getFrameZoomFactor());
    const int height = int(rect.size.height * getFrameZoomFactor());
    _window = glfwCreateWindow(width, height, getViewName().c_str(), nullptr, nullptr);
    if (!_window) {
        releaseGlfw();
        return false;
    }
    glfwMakeContextCurrent(_window);
    // The loop paces frames itself; waiting for vertical sync as well would halve the rate.
    glfwSwapInterval(0);

    // libepoxy resolves each GL function on its first call and ends the process when the context
    // lacks it; everything drawing needs (shaders, buffers) is in OpenGL 2.0, so an older context
    // is refused here and the view runs headless.
    const int glVersion = epoxy_gl_version();
    if (glVersion < kLeastGLVersion) {
        log("GLView: the window's OpenGL %d.%d is older than 2.0", glVersion / 10, glVersion % 10);
        destroyWindow();
        return false;
    }
    log("GLView: OpenGL %s (%s)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    keepGLDriversLoaded();
    installWindowCallbacks();
    onViewPortChanged();
    return true;
}

void GLViewImpl::installWindowCallbacks() {
    glfwSetWindowUserPointer(_window, this);
    glfwSetDropCallback(_window, [](GLFWwindow* window, int count, const char** paths) {
        viewOf(window)->notifyDropFiles(std::vector<std::string>(paths, paths + count));
    });
    glfwSetWindowFocusCallback(
        _window, [](GLFWwindow* window, int focused) { viewOf(window)->notifyFocus(focused == GLFW_TRUE); });
    glfwSetWindowIconifyCallback(
        _window, [](GLFWwindow* window, int iconified) { viewOf(window)->notifyIconify(iconified == GLFW_TRUE); });
    glfwSetWindowCloseCallback(_window, [](GLFWwindow* window) {
        if (!viewOf(window)->allowClose())
            glfwSetWindowShouldClose(window, GLFW_FALSE);
    });
    glfwSetFramebufferSizeCallback(_window, [](GLFWwindow* window, int, int) { viewOf(window)->onViewPortChanged(); });
    glfwSetKeyCallback(_window, [](GLFWwindow*, int key, int scancode, int action, int mods) {
        KeyboardInput::getInstance()->handleKey(key, scancode, action, mods);
    });
    glfwSetCharCallback(
        _window, [](GLFWwindow*, unsigned int codePoint) { KeyboardInput::getInstance()->handleChar(codePoint); });
}

void GLViewImpl::destroyWindow() {
    if (!_window)
        return;
    shutdownEventSources();
    glfwDestroyWindow(_window);
    _window = nullptr;
    releaseGlfw();
}

bool GLViewImpl::isOpenGLReady() {
    return _window != nullptr;
}

void GLViewImpl::end() {
    destroyWindow();
    _ended = true;
}

void GLViewImpl::swapBuffers() {
    if (_window)
        glfwSwapBuffers(_window);
}

void GLViewImpl::pollEvents() {
    if (_window)
        glfwPollEvents();
    pumpEventSources();
    // Another toolkit may have made its own GL context current while it ran.
    if (_window)
        glfwMakeContextCurrent(_window);
}

bool GLViewImpl::windowShouldClose() {
    return _ended || (_window && glfwWindowShouldClose(_window));
}

void GLViewImpl::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (_window)
        glfwSetWindowTitle(_window, name.c_str());
}

void GLViewImpl::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f)
        return;
    GLView::setFrameSize(width, height);
    resizeWindowToFrame();
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
    GLView::setFrameZoomFactor(zoomFactor);
    resizeWindowToFrame();
}

void GLViewImpl::resizeWindowToFrame() {
    if (_window)
        glfwSetWindowSize(_window, int(_screenSize.width * getFrameZoomFactor()),
                          int(_screenSize.height * getFrameZoomFactor()));
}

void GLViewImpl::setWindowPosition(int x, int y) {
    GLView::setWindowPosition(x, y);
    if (_window)
        glfwSetWindowPos(_window, x, y);
}

Vec2 GLViewImpl::getWindowPosition() const {
    if (!_window)
        return GLView::getWindowPosition();
    int x = 0;
    int y = 0;
    glfwGetWindowPos(_window, &x, &y);
    return Vec2(float(x), float(y));
}

// The viewport is set in framebuffer pixels, which differ from frame pixels by the zoom factor
// (and by the window system's own scale on high-density screens).
void GLViewImpl::onViewPortChanged() {
    if (!_window || _screenSize.width <= 0.0f || _screenSize.height <= 0.0f)
        return;
    int fbWidth = 0;
    int fbHeight = 0;
    glfwGetFramebufferSize(_window, &fbWidth, &fbHeight);
    const float toPixelsX = float(fbWidth) / _screenSize.width;
    const float toPixelsY = float(fbHeight) / _screenSize.height;
    const Rect& vp = getViewPortRect();
    glfwMakeContextCurrent(_window);
    glViewport(GLint(vp.origin.x * toPixelsX), GLint(vp.origin.y * toPixelsY), GLsizei(vp.size.width * toPixelsX),
               GLsizei(vp.size.height * toPixelsY));
}

} // namespace cocos2d
