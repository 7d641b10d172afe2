#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/base/data/Vector.h"

#include <initializer_list>
#include <vector>

namespace cocos2d {

// An action that runs other actions as its parts (a sequence, spawn or repeat). It holds one
// count on each part, weighs them when it takes them (refusing past Action::MAX_WEIGHT and
// Action::MAX_DEPTH), lists them for the ActionManager, and completes cycles of a part only as
// the step's budget allows (ActionStepBudget): the rest wait for the next steps.
class CompoundAction : public ActionInterval {
public:
    ~CompoundAction() override;

    // The parts, in the order they were given; the same part may appear more than once.
    const std::vector<FiniteTimeAction*>& getParts() const { return _parts; }
    unsigned int getWeight() const override { return _weight; }
    unsigned int getDepth() const override { return _depth; }
    bool isCaughtUp() const override { return !_behind; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;

protected:
    CompoundAction() = default;

    // Whether an action made of `parts` and of `extra` leaf actions made with them, nested
    // `extraLevels` levels above the parts, stays within the bounds; false with a log line naming
    // `kind` otherwise.
    static bool fits(const char* kind, std::initializer_list<const FiniteTimeAction*> parts, unsigned int extra = 0,
                     unsigned int extraLevels = 0);

    // Takes the parts of a new action (all present), with their weight and depth; false, keeping
    // nothing, when a part is missing or they do not fit.
    bool holdParts(const char* kind, std::initializer_list<FiniteTimeAction*> parts);
    FiniteTimeAction* part(size_t index) const { return _parts[index]; }

    // Runs `part` to the end of its cycle and stops it, as the step's budget allows; false, the
    // action behind, while the cycle waits for a later step.
    bool completeCycle(FiniteTimeAction* part);
    // Whether the step under way lets a cycle of `part` complete; the cycle is counted once it
    // has (spendCycle). Out of its manager (no target) an action completes no cycle.
    bool mayCompleteCycle(const Action* part) const;
    void spendCycle(const Action* part) const;

    // Set by each update: work the clock has passed waits for a later step.
    bool _behind = false;

private:
    std::vector<FiniteTimeAction*> _parts;
    unsigned int _weight = 1;
    unsigned int _depth = 1;
};

// An action of two parts, Pair (a sequence or a spawn). A list of actions is folded into a
// balanced tree of pairs.
template <class Pair>
class PairedAction : public CompoundAction {
public:
    static Pair* create(FiniteTimeAction* first, ...);
    static Pair* create(const Vector<FiniteTimeAction*>& actions);
    static Pair* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
};

// Runs actions one after the other. Instant actions in it run exactly once, also when one
// large step passes several of them; a part that has not caught up (a repeat with cycles left)
// holds back the next one.
class Sequence : public PairedAction<Sequence> {
public:
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

protected:
    // Ends the first part once (running it whole when no step reached it yet); false while it
    // has not caught up.
    bool finishFirst();

    float _split = 0.0f;
    // The part running: -1 none yet, 0 first, 1 second.
    int _last = -1;
};

// Runs actions at the same time.
class Spawn : public PairedAction<Spawn> {
public:
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

protected:
    // Parts that last as long as each other.
    bool initWithParts(FiniteTimeAction* one, FiniteTimeAction* two, float duration);
    Spawn* withParts(FiniteTimeAction* one, FiniteTimeAction* two) const;

    // The progress the parts were last given, and whether each use of a part caught up with it.
    float _time = -1.0f;
    bool _settled[2] = {false, false};
};

extern template class PairedAction<Sequence>;
extern template class PairedAction<Spawn>;

// Runs an action a number of times. Every cycle completes, in order; those past a step's budget
// complete in the next steps, and the repeat is done only once all have.
class Repeat : public CompoundAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* getInnerAction() const { return part(0); }

protected:
    unsigned int _times = 0;
    // Cycles completed since the start.
    unsigned int _total = 0;
};

// Runs an action again and again; never done. The rest of a step past the step's budget, or
// whose cycle cannot move the clock on, is dropped.
class RepeatForever : public CompoundAction {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void update(float time) override {}

    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return static_cast<ActionInterval*>(part(0)); }
};

} // namespace cocos2d
