/*
 * Turns elapsed time into a progress from 0 to 1 in step() and passes it to each subclass's
 * update(), which derives the target's state from values captured in startWithTarget(). Each
 * create() goes through makeAction, so a failed init yields null, and clone() and reverse() build
 * fresh actions from the stored duration and settings. startWithTarget() has to run before the
 * first step, since it resets the clock and records the target's starting position or opacity.
 */
#include "engine/2d/ActionInterval.h"

#include "engine/2d/ActionMaking.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace cocos2d {

const unsigned int ActionInterval::MAX_CYCLES_PER_STEP = 1000;
const unsigned int ActionInterval::MAX_LEAVES_PER_STEP = 4 * Action::MAX_WEIGHT;

// --- ActionInterval ---

bool ActionInterval::initWithDuration(float duration) {
    // Negative durations are clamped to zero, which step() finishes on its first call.
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Resetting the clock here lets the same action start again from progress 0 after it finished.
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::step(float dt) {
    if (_firstTick)
        _firstTick = false;
    else
        _elapsed += dt;
    // A zero duration jumps straight to progress 1. Otherwise, duration 2 and elapsed 0.5 give
    // 0.25, and elapsed time past the duration is capped at 1.
    const float progress = _duration > 0.0f ? std::min(1.0f, _elapsed / _duration) : 1.0f;
    update(std::max(0.0f, progress));
    // Done is judged on the raw elapsed time, so with duration 0 the first step both applies
    // progress 1 and finishes.
    _done = _elapsed >= _duration;
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
    return makeAction<DelayTime>([duration](DelayTime* a) { return a->initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}

DelayTime* DelayTime::reverse() const {
    // A wait is the same forwards and backwards.
    return clone();
}

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    return makeAction<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, deltaPosition); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_positionDelta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start at the current position; _previousPosition then tracks the position this action
    // last set.
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time) {
    if (!_target)
        return;
    // Moves made by others since the last update shift the path instead of being undone.
    _startPosition += _target->getPosition() - _previousPosition;
    // With start (0,0) and delta (100,0), time 0.5 puts the target at (50,0). If something else
    // had moved it up by 10 meanwhile, the start becomes (0,10) and it goes to (50,10).
    const Vec2 position = _startPosition + _positionDelta * time;
    _target->setPosition(position);
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAction<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _endPosition);
}

MoveTo* MoveTo::reverse() const {
    log("MoveTo cannot be reversed");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The delta is measured when the action starts, so the same MoveTo run from different
    // positions aims at _endPosition each time.
    _positionDelta = _endPosition - target->getPosition();
}

// --- FadeTo / FadeIn / FadeOut ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAction<FadeTo>([=](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const {
    log("FadeTo cannot be reversed");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!_target)
        return;
    const float opacity = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * time;
    // Rounds to the nearest value. Fading 255 to 0 at time 0.5 gives 127.5, and adding 0.5 then
    // truncating gives 128.
    _target->setOpacity(static_cast<uint8_t>(opacity + 0.5f));
}

FadeIn* FadeIn::create(float duration) {
    return makeAction<FadeIn>([duration](FadeIn* a) { return a->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

FadeTo* FadeIn::reverse() const {
    // Reversing a fade to full opacity fades to zero over the same duration.
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return makeAction<FadeOut>([duration](FadeOut* a) { return a->initWithDuration(duration, 0); });
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

} // namespace cocos2d
