#pragma once

#include "engine/2d/ActionInterval.h"

namespace cocos2d {

// A cubic Bézier path: from the start through two control points to the end.
struct ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves the target along a Bézier path whose points are relative to where it starts. Moves made
// by others meanwhile shift the path, as with MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const ccBezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    bool initWithDuration(float duration, const ccBezierConfig& config);

protected:
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves the target along a Bézier path given in its parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const ccBezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

    bool initWithDuration(float duration, const ccBezierConfig& config);

protected:
    ccBezierConfig _toConfig;
};

} // namespace cocos2d
