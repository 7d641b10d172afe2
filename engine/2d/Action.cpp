#include "engine/2d/Action.h"

#include "engine/base/Log.h"

#include <algorithm>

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
    if (_runs++ == 0)
        _runningNode = target;
}

void Action::uncountRun() {
    if (_runs > 0 && --_runs == 0)
        _runningNode = nullptr;
}

void Action::update(float time) {}

bool Action::weighParts(const char* kind, std::initializer_list<const Action*> parts, unsigned int extra) {
    unsigned long long weight = extra;
    unsigned int depth = 0;
    for (const Action* part : parts) {
        weight += part->getWeight();
        depth = std::max(depth, part->getDepth());
    }
    if (weight > MAX_WEIGHT) {
        log("%s: refused, it would hold %llu actions (each use of a shared one counted), more than %u", kind, weight,
            MAX_WEIGHT);
        return false;
    }
    if (depth >= MAX_DEPTH) {
        log("%s: refused, it would nest actions %u levels deep, more than %u", kind, depth + 1, MAX_DEPTH);
        return false;
    }
    _weight = static_cast<unsigned int>(weight);
    _depth = depth + 1;
    return true;
}

} // namespace cocos2d
