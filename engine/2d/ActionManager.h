#pragma once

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
// refused by an assertion and changes nothing, as is adding one that runs on the node already.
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
};

} // namespace cocos2d
