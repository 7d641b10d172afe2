/*
 * Computes anchor points from the visible rectangle. rect prefers the GL view's visible rectangle
 * and otherwise builds one from the director's visible origin and size. Each named anchor calls at
 * with fixed fractions.
 */
#include "player/runtime/VisibleAnchors.h"

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

cocos2d::Rect VisibleAnchors::rect() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (cocos2d::GLView* view = director->getOpenGLView())
        return view->getVisibleRect();
    const cocos2d::Vec2 origin = director->getVisibleOrigin();
    const cocos2d::Size size = director->getVisibleSize();
    return cocos2d::Rect(origin.x, origin.y, size.width, size.height);
}

cocos2d::Vec2 VisibleAnchors::at(float across, float up) {
    const cocos2d::Rect area = rect();
    // The fractions run from the origin with y up, e.g. origin (0, 0) and size 960x640 with
    // at(0.5, 1) gives (480, 640).
    return cocos2d::Vec2(area.origin.x + area.size.width * across, area.origin.y + area.size.height * up);
}

cocos2d::Vec2 VisibleAnchors::center() {
    return at(0.5f, 0.5f);
}
cocos2d::Vec2 VisibleAnchors::top() {
    return at(0.5f, 1.0f);
}
cocos2d::Vec2 VisibleAnchors::bottom() {
    return at(0.5f, 0.0f);
}
cocos2d::Vec2 VisibleAnchors::left() {
    return at(0.0f, 0.5f);
}
cocos2d::Vec2 VisibleAnchors::right() {
    return at(1.0f, 0.5f);
}
cocos2d::Vec2 VisibleAnchors::topLeft() {
    return at(0.0f, 1.0f);
}
cocos2d::Vec2 VisibleAnchors::topRight() {
    return at(1.0f, 1.0f);
}
cocos2d::Vec2 VisibleAnchors::bottomLeft() {
    return at(0.0f, 0.0f);
}
cocos2d::Vec2 VisibleAnchors::bottomRight() {
    return at(1.0f, 0.0f);
}
