#pragma once

#include "engine/ui/Widget.h"

#include <functional>

namespace cocos2d {
namespace ui {

// A horizontal slider over its content width: a touch puts the ball where it is (as a
// percentage from 0 to the maximum) and drags it; the listener hears the ball going down,
// each change of percentage while dragging, and the ball going up or being cancelled.
class Slider : public Widget {
public:
    enum class EventType {
        ON_PERCENTAGE_CHANGED,
        ON_SLIDEBALL_DOWN,
        ON_SLIDEBALL_UP,
        ON_SLIDEBALL_CANCEL,
    };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    bool init() override;

    void addEventListener(const ccSliderCallback& callback) { _sliderEventCallback = callback; }
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int percent);
    int getMaxPercent() const { return _maxPercent; }
    std::string getDescription() const override { return "Slider"; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Slider() = default;

private:
    void followTouch(Touch* touch);

    int _percent = 0;
    int _maxPercent = 100;
    ccSliderCallback _sliderEventCallback;
};

} // namespace ui
} // namespace cocos2d
