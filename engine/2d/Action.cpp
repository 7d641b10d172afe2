/*
 * Base action behaviour: the tag text, binding the target on start, and the run count that clears
 * the running node and targets when the last placement ends.
 */
#include "engine/2d/Action.h"

namespace cocos2d {

const unsigned int Action::MAX_WEIGHT = 1u << 16;
const unsigned int Action::MAX_DEPTH = 4096;

std::string Action::description() const {
    return "<Action | Tag = " + std::to_string(_tag) + ">";
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void Action::step(float dt) {}

void Action::countRun(Node* target) {
    // Only the first placement sets the running node; later ones keep it.
    if (_runs++ == 0)
        _runningNode = target;
}

void Action::uncountRun() {
    // An uncount at zero does nothing; only the drop from 1 to 0 clears the node and both targets.
    if (_runs == 0 || --_runs > 0)
        return;
    _runningNode = nullptr;
    _target = nullptr;
    _originalTarget = nullptr;
}

void Action::update(float time) {}

} // namespace cocos2d
