// GLFW, opened with the first window (engine/platform/LazyLibrary.h): the program calls it as
// documented, these definitions forward each call. With it come libGL and the X11 client
// libraries, which a headless start never needs. Failures answer as GLFW does before it is
// initialised: no window, no monitor, null callbacks, nothing done.

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/platform/LazyLibrary.h"

#include <atomic>

namespace {

cocos2d::LazyLibrary& glfwLibrary() {
    static cocos2d::LazyLibrary library("libglfw.so.3");
    return library;
}

// Whether glfwInit has been called: before it there is no window and no GL context.
std::atomic<bool> started{false};

} // namespace

#define GLFW_FUNCTION(name) CC_LAZY_FUNCTION(glfwLibrary(), name)

int glfwInit() {
    static const auto real = GLFW_FUNCTION(glfwInit);
    started = true;
    return real ? real() : GLFW_FALSE;
}

void glfwTerminate() {
    static const auto real = GLFW_FUNCTION(glfwTerminate);
    if (real)
        real();
}

int glfwGetError(const char** description) {
    static const auto real = GLFW_FUNCTION(glfwGetError);
    if (real)
        return real(description);
    if (description)
        *description = nullptr;
    return GLFW_NOT_INITIALIZED;
}

GLFWerrorfun glfwSetErrorCallback(GLFWerrorfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetErrorCallback);
    return real ? real(callback) : nullptr;
}

GLFWmonitor* glfwGetPrimaryMonitor() {
    static const auto real = GLFW_FUNCTION(glfwGetPrimaryMonitor);
    return real ? real() : nullptr;
}

void glfwGetMonitorContentScale(GLFWmonitor* monitor, float* scaleX, float* scaleY) {
    static const auto real = GLFW_FUNCTION(glfwGetMonitorContentScale);
    if (real)
        real(monitor, scaleX, scaleY);
}

void glfwDefaultWindowHints() {
    static const auto real = GLFW_FUNCTION(glfwDefaultWindowHints);
    if (real)
        real();
}

void glfwWindowHint(int hint, int value) {
    static const auto real = GLFW_FUNCTION(glfwWindowHint);
    if (real)
        real(hint, value);
}

GLFWwindow* glfwCreateWindow(int width, int height, const char* title, GLFWmonitor* monitor, GLFWwindow* share) {
    static const auto real = GLFW_FUNCTION(glfwCreateWindow);
    return real ? real(width, height, title, monitor, share) : nullptr;
}

void glfwDestroyWindow(GLFWwindow* window) {
    static const auto real = GLFW_FUNCTION(glfwDestroyWindow);
    if (real)
        real(window);
}

int glfwWindowShouldClose(GLFWwindow* window) {
    static const auto real = GLFW_FUNCTION(glfwWindowShouldClose);
    return real ? real(window) : GLFW_FALSE;
}

void glfwSetWindowShouldClose(GLFWwindow* window, int value) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowShouldClose);
    if (real)
        real(window, value);
}

void glfwSetWindowTitle(GLFWwindow* window, const char* title) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowTitle);
    if (real)
        real(window, title);
}

void glfwGetWindowPos(GLFWwindow* window, int* x, int* y) {
    static const auto real = GLFW_FUNCTION(glfwGetWindowPos);
    if (real)
        real(window, x, y);
}

void glfwSetWindowPos(GLFWwindow* window, int x, int y) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowPos);
    if (real)
        real(window, x, y);
}

void glfwSetWindowSize(GLFWwindow* window, int width, int height) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowSize);
    if (real)
        real(window, width, height);
}

void glfwGetFramebufferSize(GLFWwindow* window, int* width, int* height) {
    static const auto real = GLFW_FUNCTION(glfwGetFramebufferSize);
    if (real)
        real(window, width, height);
}

void glfwSetWindowUserPointer(GLFWwindow* window, void* pointer) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowUserPointer);
    if (real)
        real(window, pointer);
}

void* glfwGetWindowUserPointer(GLFWwindow* window) {
    static const auto real = GLFW_FUNCTION(glfwGetWindowUserPointer);
    return real ? real(window) : nullptr;
}

GLFWwindowclosefun glfwSetWindowCloseCallback(GLFWwindow* window, GLFWwindowclosefun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowCloseCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWwindowfocusfun glfwSetWindowFocusCallback(GLFWwindow* window, GLFWwindowfocusfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowFocusCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWwindowiconifyfun glfwSetWindowIconifyCallback(GLFWwindow* window, GLFWwindowiconifyfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetWindowIconifyCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWframebuffersizefun glfwSetFramebufferSizeCallback(GLFWwindow* window, GLFWframebuffersizefun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetFramebufferSizeCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWkeyfun glfwSetKeyCallback(GLFWwindow* window, GLFWkeyfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetKeyCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWcharfun glfwSetCharCallback(GLFWwindow* window, GLFWcharfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetCharCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWmousebuttonfun glfwSetMouseButtonCallback(GLFWwindow* window, GLFWmousebuttonfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetMouseButtonCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWcursorposfun glfwSetCursorPosCallback(GLFWwindow* window, GLFWcursorposfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetCursorPosCallback);
    return real ? real(window, callback) : nullptr;
}

GLFWdropfun glfwSetDropCallback(GLFWwindow* window, GLFWdropfun callback) {
    static const auto real = GLFW_FUNCTION(glfwSetDropCallback);
    return real ? real(window, callback) : nullptr;
}

void glfwPollEvents() {
    static const auto real = GLFW_FUNCTION(glfwPollEvents);
    if (real)
        real();
}

void glfwGetCursorPos(GLFWwindow* window, double* x, double* y) {
    static const auto real = GLFW_FUNCTION(glfwGetCursorPos);
    if (real)
        real(window, x, y);
}

void glfwSetClipboardString(GLFWwindow* window, const char* text) {
    static const auto real = GLFW_FUNCTION(glfwSetClipboardString);
    if (real)
        real(window, text);
}

const char* glfwGetClipboardString(GLFWwindow* window) {
    static const auto real = GLFW_FUNCTION(glfwGetClipboardString);
    return real ? real(window) : nullptr;
}

void glfwMakeContextCurrent(GLFWwindow* window) {
    static const auto real = GLFW_FUNCTION(glfwMakeContextCurrent);
    if (real)
        real(window);
}

void glfwSwapBuffers(GLFWwindow* window) {
    static const auto real = GLFW_FUNCTION(glfwSwapBuffers);
    if (real)
        real(window);
}

void glfwSwapInterval(int interval) {
    static const auto real = GLFW_FUNCTION(glfwSwapInterval);
    if (real)
        real(interval);
}

// Asked on every frame, headless runs included ("may GL be called here?"): before GLFW is started
// no context can be current, and the answer must not load the window system.
GLFWwindow* glfwGetCurrentContext() {
    if (!started)
        return nullptr;
    static const auto real = GLFW_FUNCTION(glfwGetCurrentContext);
    return real ? real() : nullptr;
}
