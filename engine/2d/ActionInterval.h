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
    // (a float sum below its resolution stops moving). The rest of such a step is dropped.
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

// Runs actions one after the other. Instant actions in it run exactly once, also when one
// large step passes several of them.
class Sequence : public ActionInterval {
public:
    ~Sequence() override;

    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void appendParts(std::vector<Action*>* parts) const override;

    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

protected:
    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
    float _split = 0.0f;
    // The part running: -1 none yet, 0 first, 1 second.
    int _last = -1;
};

// Runs actions at the same time.
class Spawn : public ActionInterval {
public:
    ~Spawn() override;

    static Spawn* create(FiniteTimeAction* first, ...);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void appendParts(std::vector<Action*>* parts) const override;

    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

protected:
    // Parts that last as long as each other.
    bool initWithParts(FiniteTimeAction* one, FiniteTimeAction* two, float duration);
    Spawn* withParts(FiniteTimeAction* one, FiniteTimeAction* two) const;

    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};

// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    ~Repeat() override;

    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void appendParts(std::vector<Action*>* parts) const override;

    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* getInnerAction() const { return _innerAction; }

protected:
    FiniteTimeAction* _innerAction = nullptr;
    unsigned int _times = 0;
    // Cycles completed since the start.
    unsigned int _total = 0;
};

// Runs an action again and again; never done.
class RepeatForever : public ActionInterval {
public:
    ~RepeatForever() override;

    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void update(float time) override {}
    void appendParts(std::vector<Action*>* parts) const override;

    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

protected:
    ActionInterval* _innerAction = nullptr;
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
