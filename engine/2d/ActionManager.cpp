/*
 * Keeps each target node's running actions and steps them every frame, in the order the targets
 * first got an action. Every action in an added action's tree is counted as running on add and
 * uncounted on removal. A removal made while that action is still being stepped is deferred until
 * its step returns. Targets and actions are retained while registered, and update() holds extra
 * references for the frame, so any step may add or remove actions or targets.
 */
#include "engine/2d/ActionManager.h"

#include "engine/2d/ActionCompound.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/Macros.h"

#include <algorithm>
#include <unordered_set>

namespace cocos2d {

namespace {

// The action and every action below it, each once (a part may be used more than once).
std::vector<Action*> treeOf(Action* action) {
    std::vector<Action*> found{action};
    std::unordered_set<Action*> seen{action};
    // A breadth-first walk. The seen set keeps a part that is used twice, or reached through two
    // parents, from being listed and counted twice.
    for (size_t i = 0; i < found.size(); ++i) {
        const auto* compound = dynamic_cast<const CompoundAction*>(found[i]);
        if (!compound)
            continue;
        for (Action* part : compound->getParts())
            if (seen.insert(part).second)
                found.push_back(part);
    }
    return found;
}

} // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // Where the assertion does not stop the program, the check below still keeps a null action or
    // target from being registered.
    CCASSERT(action && target, "an action needs a target");
    if (!action || !target)
        return;
    // A script's mistake: it is refused with a log line and the script goes on.
    if (contains(target, action)) {
        log("runAction: refused, the action is running on this node already");
        return;
    }
    // If any node of the tree runs elsewhere, the whole add is refused, so a shared part cannot be
    // driven by two targets.
    const std::vector<Action*> tree = treeOf(action);
    const bool elsewhere = std::any_of(tree.begin(), tree.end(), [target](Action* each) {
        return each->getRunningNode() && each->getRunningNode() != target;
    });
    if (elsewhere) {
        log("runAction: refused, the action runs on another node; an action runs on one node at a time, so "
            "create a new action for each node");
        return;
    }
    auto it = _targets.find(target);
    // A target's first action retains it and appends it to _order. Later actions reuse the entry
    // and keep its paused state, so `paused` only takes effect here.
    if (it == _targets.end()) {
        target->retain();
        it = _targets.emplace(target, Element{}).first;
        it->second.paused = paused;
        _order.push_back(target);
    }
    action->retain();
    it->second.actions.push_back(action);
    // Counting happens before startWithTarget, so the tree already counts as running on this
    // target while it starts.
    for (Action* each : tree)
        each->countRun(target);
    action->startWithTarget(target);
}

void ActionManager::uncountRuns(Action* action) {
    // While its step is under way, the action stays counted. The removal is recorded once per call
    // and replayed when the step unwinds.
    if (std::find(_stepping.begin(), _stepping.end(), action) != _stepping.end()) {
        _removedWhileStepping.push_back(action);
        return;
    }
    for (Action* each : treeOf(action))
        each->uncountRun();
}

void ActionManager::stepAction(Action* action, float dt) {
    // Also when the step unwinds (an assertion raised into the script that stepped the frame).
    struct Stepping {
        ActionManager* manager;
        Action* action;
        // Runs on normal return and on unwinding. It closes the budget and drops the innermost
        // entry for this action. Only when no outer step of the same action remains does it replay
        // each deferred removal; by then the action is off _stepping, so uncountRuns acts at once.
        ~Stepping() {
            manager->_budget.close();
            auto& stepping = manager->_stepping;
            // Finding from rbegin and taking base() - 1 gives the last occurrence, which is the
            // innermost step of this action.
            stepping.erase(std::find(stepping.rbegin(), stepping.rend(), action).base() - 1);
            if (std::find(stepping.begin(), stepping.end(), action) != stepping.end())
                return;
            auto& removed = manager->_removedWhileStepping;
            const auto count = std::count(removed.begin(), removed.end(), action);
            removed.erase(std::remove(removed.begin(), removed.end(), action), removed.end());
            for (auto i = count; i > 0; --i)
                manager->uncountRuns(action);
        }
    };
    _stepping.push_back(action);
    _budget.open();
    const Stepping scope{this, action};
    action->step(dt);
}

void ActionManager::removeAllActions() {
    // The list is copied because removeAllActionsFromTarget erases from _order while the loop
    // runs.
    const std::vector<Node*> targets = _order;
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    // Unlink first: releasing may destroy the target, whose destructor asks here again.
    std::vector<Action*> actions = std::move(it->second.actions);
    _targets.erase(it);
    _order.erase(std::remove(_order.begin(), _order.end(), target), _order.end());
    for (Action* action : actions) {
        uncountRuns(action);
        action->release();
    }
    target->release();
}

void ActionManager::eraseAction(Node* target, Action* action) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    auto& actions = it->second.actions;
    auto found = std::find(actions.begin(), actions.end(), action);
    if (found == actions.end())
        return;
    actions.erase(found);
    // When the last action leaves, the target's entry and reference go too. The action itself is
    // still uncounted and released afterwards.
    if (actions.empty())
        removeAllActionsFromTarget(target);
    uncountRuns(action);
    action->release();
}

void ActionManager::removeAction(Action* action) {
    // Looks under the action's original target; an action not registered there is left alone.
    if (action)
        eraseAction(action->getOriginalTarget(), action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target))
        eraseAction(target, action);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    // Each pass erases the first match, so the loop ends once no action on the target has the tag.
    while (Action* action = getActionByTag(tag, target))
        eraseAction(target, action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = _targets.find(const_cast<Node*>(target));
    if (it == _targets.end())
        return nullptr;
    for (Action* action : it->second.actions)
        if (action->getTag() == tag)
            return action;
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _targets.find(const_cast<Node*>(target));
    return it == _targets.end() ? 0 : static_cast<ssize_t>(it->second.actions.size());
}

ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t count = 0;
    for (const auto& entry : _targets)
        count += static_cast<ssize_t>(entry.second.actions.size());
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

bool ActionManager::contains(Node* target, Action* action) const {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return false;
    const auto& actions = it->second.actions;
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

namespace {

// Holds one reference to each object for the scope, so a step may remove anything.
template <class T>
struct Hold {
    explicit Hold(std::vector<T*> held) : objects(std::move(held)) {
        for (T* object : objects)
            object->retain();
    }
    ~Hold() {
        for (T* object : objects)
            object->release();
    }
    std::vector<T*> objects;
};

} // namespace

void ActionManager::update(float dt) {
    // Works on copies. Actions or targets added during the frame wait for the next update, and the
    // held references keep removed ones alive until the loop ends.
    const Hold<Node> targets(_order);
    for (Node* target : targets.objects) {
        auto it = _targets.find(target);
        // A paused target is skipped whole; a pause made during the frame is caught per action
        // below.
        if (it == _targets.end() || it->second.paused)
            continue;
        const Hold<Action> actions(it->second.actions);
        for (Action* action : actions.objects) {
            // Removed by an earlier step in this frame, or its target was paused meanwhile.
            if (!contains(target, action) || isTargetPaused(target))
                continue;
            stepAction(action, dt);
            // Checked again because the step itself may have removed the action. stop() runs while
            // the action is still registered, before it is erased.
            if (action->isDone() && contains(target, action)) {
                action->stop();
                eraseAction(target, action);
            }
        }
    }
}

} // namespace cocos2d
