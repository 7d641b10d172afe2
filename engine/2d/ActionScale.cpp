/*
 * Derives a start scale and a delta for each axis in startWithTarget and interpolates linearly in
 * update. ScaleBy reuses ScaleTo's fields and only recomputes the end as the start scale times its
 * factor.
 */
#include "engine/2d/ActionScale.h"

#include "engine/2d/Node.h"

#include <new>

namespace cocos2d {

namespace {

template <class T>
T* makeScaleAction(float duration, float value) {
    T* action = new (std::nothrow) T();
    if (action && action->initWithDuration(duration, value)) {
        action->autorelease();
        return action;
    }
    // A failed init deletes the object rather than autoreleasing it; deleting null does nothing.
    delete action;
    return nullptr;
}

} // namespace

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeScaleAction<ScaleTo>(duration, scale);
}

bool ScaleTo::initWithDuration(float duration, float scale) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = _endScaleY = scale;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endScaleX);
}

// Going back to a scale has no defined start before the action runs: it scales to the same end.
ScaleTo* ScaleTo::reverse() const {
    return clone();
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float time) {
    if (_target)
        _target->setScale(_startScaleX + _deltaX * time, _startScaleY + _deltaY * time);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    ScaleBy* action = makeScaleAction<ScaleBy>(duration, factor);
    // initWithDuration stored the factor as an end scale. The _factor set here is what
    // startWithTarget, clone and reverse use.
    if (action)
        action->_factor = factor;
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _factor);
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 2 reverses to 0.5, undoing the scaling when run from the end scale.
    return ScaleBy::create(_duration, 1.0f / _factor);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // With scale 2 and factor 1.5, the end is 3 and the delta 1, so time 0.5 gives 2.5.
    _endScaleX = _startScaleX * _factor;
    _endScaleY = _startScaleY * _factor;
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

} // namespace cocos2d
