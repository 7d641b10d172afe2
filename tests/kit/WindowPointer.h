#pragma once

#include "engine/math/Vec2.h"

struct _XDisplay;

namespace testkit {

// The X pointer over the Director's window, moved and pressed through the X server's test
// extension: the input takes the whole road a player's mouse takes (X server, the window's event
// poll, the view's touches). Nothing arrives before the next frames poll the window, and the view
// reads where the pointer is when it handles a press: wait for each step's effect before the next
// step moves the pointer. Needs a real window (tests/kit/Display.h).
class WindowPointer {
public:
    WindowPointer();
    ~WindowPointer();
    WindowPointer(const WindowPointer&) = delete;
    WindowPointer& operator=(const WindowPointer&) = delete;

    // False when the display could not be opened or has no test extension.
    bool isReady() const { return _ready; }

    // Design points (origin bottom left), as TouchInjector takes them.
    void moveTo(const cocos2d::Vec2& designPoint);
    void press(const cocos2d::Vec2& designPoint);
    void release();
    // Moves there, presses and releases.
    void click(const cocos2d::Vec2& designPoint);

private:
    void button(bool down);

    _XDisplay* _display = nullptr;
    bool _ready = false;
};

} // namespace testkit
