/*
 * Keeps the touches in progress in a map keyed by id and turns begin, move, end and cancel reports
 * into touch events for the Director's dispatcher. The left mouse button, reached through GLFW
 * callbacks that attachMouse installs, becomes touch 0 after window coordinates are divided by the
 * frame zoom. Every report passes through handleTouches, which maps frame pixels to design points,
 * creates a Touch on begin and releases it after its end or cancel event has gone out.
 */
#include "engine/platform/TouchInput.h"

#include "engine/base/Director.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/platform/GLView.h"

#include <GLFW/glfw3.h>

#include <vector>

namespace cocos2d {

namespace {

const intptr_t kMouseTouchId = 0;

GLView* viewOfWindow(GLFWwindow* window) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Input from any window other than the Director's current view is dropped.
    return view && view->getWindow() == window ? view : nullptr;
}

void onMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    GLView* view = viewOfWindow(window);
    if (!view || button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE))
        return;
    double x = 0.0;
    double y = 0.0;
    // The position is read from the cursor because the button callback does not carry one.
    glfwGetCursorPos(window, &x, &y);
    TouchInput::getInstance()->handleMouseButton(view, action == GLFW_PRESS, x, y);
}

void onCursorMove(GLFWwindow* window, double x, double y) {
    if (GLView* view = viewOfWindow(window))
        TouchInput::getInstance()->handleMouseMove(view, x, y);
}

// Frame pixels (origin top left) to design points (origin top left, as touches keep them).
Vec2 frameToDesign(const GLView* view, float x, float y) {
    if (!view || view->getScaleX() <= 0.0f || view->getScaleY() <= 0.0f)
        return Vec2(x, y);
    const Rect& viewPort = view->getViewPortRect();
    const float topMargin = view->getFrameSize().height - viewPort.getMaxY();
    // For a 1280 x 800 frame with a viewport at (0, 40) sized 1280 x 720 and scale 2, maxY is 760
    // and the top margin 40, so frame (100, 440) maps to (50, 200).
    return Vec2((x - viewPort.origin.x) / view->getScaleX(), (y - topMargin) / view->getScaleY());
}

void dispatch(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    // No event is sent when every id in a report was skipped.
    if (touches.empty())
        return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

} // namespace

TouchInput* TouchInput::getInstance() {
    static TouchInput instance;
    return &instance;
}

void TouchInput::handleMouseButton(GLView* view, bool pressed, double windowX, double windowY) {
    // A repeated press or release changes nothing, so touch 0 never begins twice.
    if (pressed == _mouseDown)
        return;
    _mouseDown = pressed;
    // Window to frame pixels: zoom 2 turns window x 400 into 200; a missing view or non-positive
    // zoom divides by 1.
    const float zoom = view && view->getFrameZoomFactor() > 0.0f ? view->getFrameZoomFactor() : 1.0f;
    const intptr_t id = kMouseTouchId;
    const float x = float(windowX) / zoom;
    const float y = float(windowY) / zoom;
    handleTouches(pressed ? Phase::BEGIN : Phase::END, view, 1, &id, &x, &y);
}

void TouchInput::handleMouseMove(GLView* view, double windowX, double windowY) {
    // Cursor moves with the button up are not touches.
    if (!_mouseDown)
        return;
    const float zoom = view && view->getFrameZoomFactor() > 0.0f ? view->getFrameZoomFactor() : 1.0f;
    const intptr_t id = kMouseTouchId;
    const float x = float(windowX) / zoom;
    const float y = float(windowY) / zoom;
    handleTouches(Phase::MOVE, view, 1, &id, &x, &y);
}

void TouchInput::handleTouchesBegin(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::BEGIN, view, num, ids, xs, ys);
}

void TouchInput::handleTouchesMove(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::MOVE, view, num, ids, xs, ys);
}

void TouchInput::handleTouchesEnd(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::END, view, num, ids, xs, ys);
}

void TouchInput::handleTouchesCancel(GLView* view, int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::CANCEL, view, num, ids, xs, ys);
}

void TouchInput::handleTouches(Phase phase, GLView* view, int num, const intptr_t ids[], const float xs[],
                               const float ys[]) {
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const Vec2 point = frameToDesign(view, xs[i], ys[i]);
        auto found = _touches.find(ids[i]);
        if (phase == Phase::BEGIN) {
            // A second begin for a live id, or more touches than an event carries, is ignored.
            if (found != _touches.end() || _touches.size() >= size_t(EventTouch::MAX_TOUCHES))
                continue;
            // The map holds the reference from new until the end or cancel below releases it.
            found = _touches.emplace(ids[i], new Touch()).first;
        } else if (found == _touches.end()) {
            // Move, end and cancel for an id with no live touch are skipped.
            continue;
        }
        found->second->setTouchInfo(int(ids[i]), point.x, point.y);
        touches.push_back(found->second);
        // Erased now but kept in touches, so the event still carries it; the release waits until
        // after dispatch.
        if (phase == Phase::END || phase == Phase::CANCEL)
            _touches.erase(found);
    }
    // Indexed by Phase, so this order must follow the enum's.
    static const EventTouch::EventCode codes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                  EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
    dispatch(codes[int(phase)], touches);
    if (phase == Phase::END || phase == Phase::CANCEL)
        for (Touch* touch : touches)
            touch->release();
}

bool TouchInput::attachMouse(GLView* view) {
    GLFWwindow* window = view ? view->getWindow() : nullptr;
    if (!window)
        return false;
    // A window starts without callbacks: finding ours already there means it was seen before.
    if (glfwSetMouseButtonCallback(window, onMouseButton) == onMouseButton)
        return false;
    glfwSetCursorPosCallback(window, onCursorMove);
    // Any touches begun before this window was wired are cancelled here.
    cancelAll();
    return true;
}

void TouchInput::cancelAll() {
    _mouseDown = false;
    std::vector<Touch*> touches;
    for (const auto& entry : _touches)
        touches.push_back(entry.second);
    // The map is emptied before dispatch, so listeners already see no touches in progress.
    _touches.clear();
    dispatch(EventTouch::EventCode::CANCELLED, touches);
    for (Touch* touch : touches)
        touch->release();
}

// Ordered by id, as std::map keeps them; the map still owns each pointer, released when its touch
// ends.
std::vector<Touch*> TouchInput::getAllTouches() const {
    std::vector<Touch*> touches;
    for (const auto& entry : _touches)
        touches.push_back(entry.second);
    return touches;
}

} // namespace cocos2d
