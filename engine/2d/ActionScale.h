#pragma once

#include "engine/2d/ActionInterval.h"

namespace cocos2d {

// Scales the target to a factor (both axes).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    bool initWithDuration(float duration, float scale);

protected:
    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

// Multiplies the target's scale by a factor (both axes).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float _factor = 1.0f;
};

} // namespace cocos2d
