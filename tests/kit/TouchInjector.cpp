/*
 * Converts design points to window coordinates and feeds them to TouchInput's mouse handlers, so
 * injected presses, moves and releases take the same path as real mouse events. click is a press
 * followed by a release at the same point.
 */
#include "tests/kit/TouchInjector.h"

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TouchInput.h"

using namespace cocos2d;

namespace testkit {

Vec2 TouchInjector::toWindow(const Vec2& designPoint) {
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    const Size design = director->getWinSize();
    if (!view)
        return Vec2(designPoint.x, design.height - designPoint.y);
    const Rect& viewPort = view->getViewPortRect();
    const float topMargin = view->getFrameSize().height - viewPort.getMaxY();
    const float zoom = view->getFrameZoomFactor();
    // The point is scaled, offset by the viewport's left edge and the frame's top margin, then
    // multiplied by the zoom. For example, scaleX 2, viewport x 5 and zoom 1 send design x 10 to
    // window x 25.
    return Vec2((viewPort.origin.x + designPoint.x * view->getScaleX()) * zoom,
                (topMargin + (design.height - designPoint.y) * view->getScaleY()) * zoom);
}

void TouchInjector::press(const Vec2& designPoint) {
    const Vec2 window = toWindow(designPoint);
    TouchInput::getInstance()->handleMouseButton(Director::getInstance()->getOpenGLView(), true, window.x, window.y);
}

void TouchInjector::move(const Vec2& designPoint) {
    const Vec2 window = toWindow(designPoint);
    TouchInput::getInstance()->handleMouseMove(Director::getInstance()->getOpenGLView(), window.x, window.y);
}

void TouchInjector::release(const Vec2& designPoint) {
    const Vec2 window = toWindow(designPoint);
    TouchInput::getInstance()->handleMouseButton(Director::getInstance()->getOpenGLView(), false, window.x, window.y);
}

void TouchInjector::click(const Vec2& designPoint) {
    press(designPoint);
    release(designPoint);
}

} // namespace testkit
