#pragma once

#include "engine/2d/Action.h"
#include "engine/base/data/Vector.h"
#include "engine/math/Vec2.h"

#include <cstdint>

namespace cocos2d {

// An action spread over its duration: each step advances the elapsed time and calls
// update() with the progress (0..1). The first step starts the clock (progress 0), so an
// action of duration d run at a fixed step s is done after 1 + ceil(d / s) steps.
class ActionInterval : public FiniteTimeAction {
public:
    // The cycles that repeating actions may complete in one step, counted over every level of
    // nesting: a cycle far shorter than the step, or a huge count, would otherwise hold the frame
    // (a float sum below its resolution stops moving). A repeat's cycles past it complete in the
    // next steps; a repeat forever drops the rest of such a step.
    static const unsigned int MAX_CYCLES_PER_STEP;
    // The leaf actions those cycles may visit in one step, each cycle counting its action's
    // weight: a few cycles of the heaviest action allowed, not a thousand.
    static const unsigned int MAX_LEAVES_PER_STEP;

    float getElapsed() const { return _elapsed; }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    bool initWithDuration(float duration);

protected:
    float _elapsed = 0.0f;
    bool _firstTick = true;
    bool _done = false;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float time) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Moves the target by a delta. Changes made to the position by others meanwhile are kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    bool initWithDuration(float duration, const Vec2& deltaPosition);

protected:
    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves the target to a position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

    bool initWithDuration(float duration, const Vec2& position);

protected:
    Vec2 _endPosition;
};

// Changes the target's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    bool initWithDuration(float duration, uint8_t opacity);

protected:
    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

} // namespace cocos2d

// The actions with parts (Sequence, Spawn, Repeat, RepeatForever), for those who include this.
#include "engine/2d/ActionCompound.h"
