// GLFW, opened with the first window (engine/platform/LazyLibrary.h): the program calls it as
// documented, these definitions forward each call. With it come libGL and the X11 client
// libraries, which a headless start never needs. Failures answer as GLFW does before it is
// initialised: no window, no monitor, null callbacks, nothing done.

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/platform/LazyLibrary.h"

#include <atomic>

namespace {

// A function-local static, so the library object is built on the first call rather than at static
// initialisation, and only once some GLFW function is first used.
cocos2d::LazyLibrary& glfwLibrary() {
    static cocos2d::LazyLibrary library("libglfw.so.3");
    return library;
}

// Whether glfwInit has been called: before it there is no window and no GL context.
std::atomic<bool> started{false};

} // namespace

// GLFW_FUNCTION yields the library's own function, which the code below checks for null before
// calling. GLFW_FORWARD's second argument is the answer given when that function cannot be had:
// void() for functions that return nothing, null or GLFW_FALSE otherwise. The remaining arguments
// are passed on.
#define GLFW_FUNCTION(name) CC_LAZY_FUNCTION(glfwLibrary(), name)
#define GLFW_FORWARD(name, failure, ...) CC_LAZY_FORWARD(glfwLibrary(), name, failure, __VA_ARGS__)

// started is set before the real call, and even when that call fails. From then on
// glfwGetCurrentContext asks the library instead of answering null by itself. With no library,
// GLFW_FALSE tells the retries in GLViewImpl that initialisation failed.
int glfwInit() {
    static const auto real = GLFW_FUNCTION(glfwInit);
    started = true;
    return real ? real() : GLFW_FALSE;
}

void glfwTerminate() {
    GLFW_FORWARD(glfwTerminate, void());
}

// Without the library this answers as GLFW does before initialisation: the not-initialised code,
// with the description set to null when a place for it is given.
int glfwGetError(const char** description) {
    static const auto real = GLFW_FUNCTION(glfwGetError);
    if (real)
        return real(description);
    if (description)
        *description = nullptr;
    return GLFW_NOT_INITIALIZED;
}

// Returns the previous callback, or null when the library cannot be had; acquireGlfw ignores the
// answer either way.
GLFWerrorfun glfwSetErrorCallback(GLFWerrorfun callback) {
    GLFW_FORWARD(glfwSetErrorCallback, nullptr, callback);
}

GLFWmonitor* glfwGetPrimaryMonitor() {
    GLFW_FORWARD(glfwGetPrimaryMonitor, nullptr);
}

void glfwGetMonitorContentScale(GLFWmonitor* monitor, float* scaleX, float* scaleY) {
    GLFW_FORWARD(glfwGetMonitorContentScale, void(), monitor, scaleX, scaleY);
}

void glfwDefaultWindowHints() {
    GLFW_FORWARD(glfwDefaultWindowHints, void());
}

void glfwWindowHint(int hint, int value) {
    GLFW_FORWARD(glfwWindowHint, void(), hint, value);
}

// A null window makes GLViewImpl::openWindow release its GLFW use and leave the view headless.
GLFWwindow* glfwCreateWindow(int width, int height, const char* title, GLFWmonitor* monitor, GLFWwindow* share) {
    GLFW_FORWARD(glfwCreateWindow, nullptr, width, height, title, monitor, share);
}

void glfwDestroyWindow(GLFWwindow* window) {
    GLFW_FORWARD(glfwDestroyWindow, void(), window);
}

// With GLFW_FALSE as the failure answer, a failed lookup never reports a close request.
int glfwWindowShouldClose(GLFWwindow* window) {
    GLFW_FORWARD(glfwWindowShouldClose, GLFW_FALSE, window);
}

void glfwSetWindowShouldClose(GLFWwindow* window, int value) {
    GLFW_FORWARD(glfwSetWindowShouldClose, void(), window, value);
}

void glfwSetWindowTitle(GLFWwindow* window, const char* title) {
    GLFW_FORWARD(glfwSetWindowTitle, void(), window, title);
}

void glfwGetWindowPos(GLFWwindow* window, int* x, int* y) {
    GLFW_FORWARD(glfwGetWindowPos, void(), window, x, y);
}

void glfwSetWindowPos(GLFWwindow* window, int x, int y) {
    GLFW_FORWARD(glfwSetWindowPos, void(), window, x, y);
}

void glfwSetWindowSize(GLFWwindow* window, int width, int height) {
    GLFW_FORWARD(glfwSetWindowSize, void(), window, width, height);
}

void glfwGetFramebufferSize(GLFWwindow* window, int* width, int* height) {
    GLFW_FORWARD(glfwGetFramebufferSize, void(), window, width, height);
}

void glfwSetWindowUserPointer(GLFWwindow* window, void* pointer) {
    GLFW_FORWARD(glfwSetWindowUserPointer, void(), window, pointer);
}

void* glfwGetWindowUserPointer(GLFWwindow* window) {
    GLFW_FORWARD(glfwGetWindowUserPointer, nullptr, window);
}

GLFWwindowclosefun glfwSetWindowCloseCallback(GLFWwindow* window, GLFWwindowclosefun callback) {
    GLFW_FORWARD(glfwSetWindowCloseCallback, nullptr, window, callback);
}

GLFWwindowfocusfun glfwSetWindowFocusCallback(GLFWwindow* window, GLFWwindowfocusfun callback) {
    GLFW_FORWARD(glfwSetWindowFocusCallback, nullptr, window, callback);
}

GLFWwindowiconifyfun glfwSetWindowIconifyCallback(GLFWwindow* window, GLFWwindowiconifyfun callback) {
    GLFW_FORWARD(glfwSetWindowIconifyCallback, nullptr, window, callback);
}

GLFWframebuffersizefun glfwSetFramebufferSizeCallback(GLFWwindow* window, GLFWframebuffersizefun callback) {
    GLFW_FORWARD(glfwSetFramebufferSizeCallback, nullptr, window, callback);
}

GLFWkeyfun glfwSetKeyCallback(GLFWwindow* window, GLFWkeyfun callback) {
    GLFW_FORWARD(glfwSetKeyCallback, nullptr, window, callback);
}

GLFWcharfun glfwSetCharCallback(GLFWwindow* window, GLFWcharfun callback) {
    GLFW_FORWARD(glfwSetCharCallback, nullptr, window, callback);
}

GLFWmousebuttonfun glfwSetMouseButtonCallback(GLFWwindow* window, GLFWmousebuttonfun callback) {
    GLFW_FORWARD(glfwSetMouseButtonCallback, nullptr, window, callback);
}

GLFWcursorposfun glfwSetCursorPosCallback(GLFWwindow* window, GLFWcursorposfun callback) {
    GLFW_FORWARD(glfwSetCursorPosCallback, nullptr, window, callback);
}

GLFWdropfun glfwSetDropCallback(GLFWwindow* window, GLFWdropfun callback) {
    GLFW_FORWARD(glfwSetDropCallback, nullptr, window, callback);
}

void glfwPollEvents() {
    GLFW_FORWARD(glfwPollEvents, void());
}

void glfwGetCursorPos(GLFWwindow* window, double* x, double* y) {
    GLFW_FORWARD(glfwGetCursorPos, void(), window, x, y);
}

void glfwSetClipboardString(GLFWwindow* window, const char* text) {
    GLFW_FORWARD(glfwSetClipboardString, void(), window, text);
}

// Null as the failure answer, the same as GLFW's own answer when it has no text to give.
const char* glfwGetClipboardString(GLFWwindow* window) {
    GLFW_FORWARD(glfwGetClipboardString, nullptr, window);
}

void glfwMakeContextCurrent(GLFWwindow* window) {
    GLFW_FORWARD(glfwMakeContextCurrent, void(), window);
}

void glfwSwapBuffers(GLFWwindow* window) {
    GLFW_FORWARD(glfwSwapBuffers, void(), window);
}

void glfwSwapInterval(int interval) {
    GLFW_FORWARD(glfwSwapInterval, void(), interval);
}

// Asked on every frame, headless runs included ("may GL be called here?"): before GLFW is started
// no context can be current, and the answer must not load the window system.
GLFWwindow* glfwGetCurrentContext() {
    // Checked first: until glfwInit has been called, this returns null without looking the
    // function up. Headless frames therefore never reach libglfw.so.3 or the libraries it brings
    // with it.
    if (!started)
        return nullptr;
    // Looked up once, on the first call after start; every later frame reuses the same pointer.
    static const auto real = GLFW_FUNCTION(glfwGetCurrentContext);
    return real ? real() : nullptr;
}
