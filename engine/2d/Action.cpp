#include "engine/2d/Action.h"

namespace cocos2d {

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
    if (_runs++ == 0)
        _runningNode = target;
}

void Action::uncountRun() {
    if (_runs > 0 && --_runs == 0)
        _runningNode = nullptr;
}

void Action::update(float time) {}

} // namespace cocos2d
