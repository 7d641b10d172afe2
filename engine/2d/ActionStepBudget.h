#pragma once

namespace cocos2d {

// The cycles that repeating actions may complete in one step of an action, and the leaf actions
// those cycles may visit, each cycle counting its action's weight. The ActionManager opens it for
// the step and every action stepped within it shares it (parts at every level of nesting, and
// actions stepped from handlers the step calls). Closed, it allows nothing: cycles complete only
// in a manager's step. Cycles it does not allow wait for the next step.
class ActionStepBudget {
public:
    // Fills the budget, unless a step is open already (a step nested in one shares its budget);
    // each open is matched by a close.
    void open();
    void close();

    // Whether a cycle of an action of `weight` may complete now.
    bool allows(unsigned int weight) const;
    // A cycle of an action of `weight` completed.
    void spend(unsigned int weight);

private:
    unsigned int _opened = 0;
    unsigned int _cycles = 0;
    unsigned int _leaves = 0;
};

} // namespace cocos2d
