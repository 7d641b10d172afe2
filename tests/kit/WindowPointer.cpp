/*
 * Moves and clicks the real X pointer through the XTest extension. The default display is opened
 * once, and _ready records whether XTest is available; every call does nothing when it is not.
 * moveTo adds the window's position to TouchInjector's window mapping to get a screen point. Each
 * event is flushed so it reaches the server at once.
 */
#include "tests/kit/WindowPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "tests/kit/TouchInjector.h"

using namespace cocos2d;

namespace testkit {

WindowPointer::WindowPointer() : _display(XOpenDisplay(nullptr)) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Readiness needs both an open display and the extension. The values the query returns are not
    // used.
    _ready = _display && XTestQueryExtension(_display, &event, &error, &major, &minor);
}

WindowPointer::~WindowPointer() {
    if (_display)
        XCloseDisplay(_display);
}

void WindowPointer::moveTo(const Vec2& designPoint) {
    const GLView* view = Director::getInstance()->getOpenGLView();
    if (!_ready || !view)
        return;
    // The test display runs no window manager: the window's place is its client area's.
    const Vec2 screen = view->getWindowPosition() + TouchInjector::toWindow(designPoint);
    // int() truncates toward zero, so a fractional screen point lands on the pixel to its left or
    // above.
    XTestFakeMotionEvent(_display, DefaultScreen(_display), int(screen.x), int(screen.y), CurrentTime);
    XFlush(_display);
}

void WindowPointer::button(bool down) {
    if (!_ready)
        return;
    XTestFakeButtonEvent(_display, Button1, down ? True : False, CurrentTime);
    XFlush(_display);
}

void WindowPointer::press(const Vec2& designPoint) {
    moveTo(designPoint);
    button(true);
}

void WindowPointer::release() {
    button(false);
}

void WindowPointer::click(const Vec2& designPoint) {
    press(designPoint);
    release();
}

} // namespace testkit
