#pragma once

#include "engine/2d/ActionStepBudget.h"
#include "engine/base/Ref.h"

#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Action;
class Node;

// Steps the running actions of every target once per frame. A target and its actions are
// retained while it has actions. Actions may be added and removed from inside a step.
// An action runs on one node at a time: adding one that runs on another node (itself, one of
// its parts, or an action it is a part of, until that action's step under way returns) is
// refused with a log line and changes nothing, as is adding one that runs on the node already.
// An action out of the manager (and each of its parts no longer placed) has no target.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    ssize_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

    // Open while an action is stepped: the cycles repeating actions may complete in that step.
    ActionStepBudget& getStepBudget() { return _budget; }

private:
    struct Element {
        std::vector<Action*> actions;
        bool paused = false;
    };

    void eraseAction(Node* target, Action* action);
    bool contains(Node* target, Action* action) const;
    // The action and its parts no longer count as running, once the action's step under way (if
    // any) has returned.
    void uncountRuns(Action* action);
    void stepAction(Action* action, float dt);

    std::unordered_map<Node*, Element> _targets;
    // Targets in order of first action, so stepping order is stable.
    std::vector<Node*> _order;
    // The actions whose step is under way (innermost last), and those of them removed meanwhile,
    // once per removal: they count as running until their step returns.
    std::vector<Action*> _stepping;
    std::vector<Action*> _removedWhileStepping;
    ActionStepBudget _budget;
};

} // namespace cocos2d
