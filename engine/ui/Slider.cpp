/*
 * Implements a horizontal slider whose percent follows the touch's x position across the content
 * width, clamped from 0 to the maximum. Touch handlers update the percent through followTouch and
 * report down, change, up and cancel events to one listener.
 */
#include "engine/ui/Slider.h"

#include "engine/base/events/Touch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace cocos2d {
namespace ui {

Slider* Slider::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Slider(), [](Slider* slider) { return slider->init(); });
}

bool Slider::init() {
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(true);
    return true;
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
}

void Slider::setMaxPercent(int percent) {
    _maxPercent = std::max(percent, 0);
    // Re-clamps the current value: a percent of 80 becomes 50 when the maximum is set to 50. A
    // negative maximum becomes 0.
    setPercent(_percent);
}

void Slider::followTouch(Touch* touch) {
    const float width = _contentSize.width;
    const float x = convertToNodeSpace(touch->getLocation()).x;
    // Width 200, x 50 and maximum 100 give a share of 0.25 and a percent of 25; a touch left of
    // the slider gives 0. A zero width always gives 0.
    const float share = width > 0.0f ? std::clamp(x / width, 0.0f, 1.0f) : 0.0f;
    setPercent(static_cast<int>(std::lround(share * static_cast<float>(_maxPercent))));
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event))
        return false;
    // The percent moves to the touch before the listener hears the ball go down.
    followTouch(touch);
    fireCallback(_sliderEventCallback, static_cast<Ref*>(this), EventType::ON_SLIDEBALL_DOWN);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    const int before = _percent;
    followTouch(touch);
    // Fires only when the rounded percent actually changes.
    if (_percent != before)
        fireCallback(_sliderEventCallback, static_cast<Ref*>(this), EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    // Keeps the slider alive while the listener runs, in case it drops the slider.
    retain();
    Widget::onTouchEnded(touch, event);
    fireCallback(_sliderEventCallback, static_cast<Ref*>(this), EventType::ON_SLIDEBALL_UP);
    release();
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    Widget::onTouchCancelled(touch, event);
    fireCallback(_sliderEventCallback, static_cast<Ref*>(this), EventType::ON_SLIDEBALL_CANCEL);
    release();
}

} // namespace ui
} // namespace cocos2d
