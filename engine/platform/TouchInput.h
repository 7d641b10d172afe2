#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace cocos2d {

class GLView;
class Touch;

// Turns the view's pointer input into touch events for the Director's event dispatcher. The
// mouse's left button is touch 0: press begins it, moves while pressed move it, release ends it.
// Window coordinates are the window's own (origin top left, scaled by the frame zoom factor);
// frame coordinates are frame pixels. Both map to design points through the view's viewport.
// Main thread only.
class TouchInput {
public:
    static TouchInput* getInstance();

    // The mouse path (GLFW callbacks call these; tests inject through them too).
    void handleMouseButton(GLView* view, bool pressed, double windowX, double windowY);
    void handleMouseMove(GLView* view, double windowX, double windowY);

    // Touches in frame coordinates (origin top left).
    void handleTouchesBegin(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]);

    // Wires the mouse of the view's window to this input unless it is wired already; true when
    // the window had not been seen before (a new window, so a new GL context).
    bool attachMouse(GLView* view);

    // Cancels every touch in progress (a view going away, tests between cases).
    void cancelAll();
    size_t getActiveTouchCount() const { return _touches.size(); }
    // The touches in progress, by id.
    std::vector<Touch*> getAllTouches() const;

private:
    TouchInput() = default;

    enum class Phase { BEGIN, MOVE, END, CANCEL };
    void handleTouches(Phase phase, GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]);

    std::map<intptr_t, Touch*> _touches;
    bool _mouseDown = false;
};

} // namespace cocos2d
