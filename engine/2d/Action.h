#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace cocos2d {

class Node;

// Something that can copy itself.
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

// Changes a node over time. The ActionManager steps it each frame until isDone().
class Action : public Ref, public Clonable {
public:
    static const int INVALID_TAG = -1;
    // The greatest weight an action may have: creating a heavier one is refused, so an action
    // nested in itself level after level cannot make one step or copy visit exponentially many.
    static const unsigned int MAX_WEIGHT;
    // The deepest an action may nest parts in parts: a step, a copy and a release go down the
    // levels on the native stack, and a script can chain sequences as long as it likes.
    static const unsigned int MAX_DEPTH;

    virtual std::string description() const;
    Action* clone() const override = 0;
    virtual Action* reverse() const = 0;
    virtual bool isDone() const { return true; }
    // False while work the clock has passed waits for a later step (cycles of a repeat past the
    // step's budget); an action is done only once it has caught up.
    virtual bool isCaughtUp() const { return true; }
    // Called once before the first step.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is dropped.
    virtual void stop();
    // dt: seconds since the previous step.
    virtual void step(float dt);
    // time: progress from 0 to 1.
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

    // The leaf actions one pass over this action visits: 1 for an action without parts (see
    // CompoundAction for those with parts). Set at creation; copies and reverses keep it.
    virtual unsigned int getWeight() const { return 1; }
    // 1 for an action without parts, else one more than its deepest part's.
    virtual unsigned int getDepth() const { return 1; }

    // The node the action runs on while it, or an action it is a part of, is in an action
    // manager (or is being stepped there); null otherwise. An action runs on one node at a time.
    Node* getRunningNode() const { return _runningNode; }
    // Kept by the ActionManager: one count per placement on `target`. An action whose last
    // placement ends is out of its manager and has no target.
    void countRun(Node* target);
    void uncountRun();

protected:
    Action() = default;

    // Not retained: the ActionManager keeps the target alive while the action runs, and both
    // are cleared when it no longer runs there.
    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;

private:
    Node* _runningNode = nullptr;
    unsigned int _runs = 0;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

} // namespace cocos2d
