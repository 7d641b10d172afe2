#include "engine/2d/ActionInterval.h"

#include "engine/2d/Node.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <new>

namespace cocos2d {

namespace {

// Allocates, runs the given init and autoreleases; null when init fails.
template <class T, class Init>
T* makeAction(Init init) {
    T* action = new (std::nothrow) T();
    if (action && init(action)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

std::vector<FiniteTimeAction*> collectArguments(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* action = first; action; action = va_arg(args, FiniteTimeAction*))
        actions.push_back(action);
    return actions;
}

// Folds a list into nested pairs: ((a, b), c)...; one action is paired with an empty delay.
template <class Pair>
Pair* chain(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty())
        return nullptr;
    if (actions.size() == 1)
        return Pair::createWithTwoActions(actions.front(), DelayTime::create(0.0f));
    FiniteTimeAction* result = actions.front();
    for (size_t i = 1; i < actions.size() && result; ++i)
        result = Pair::createWithTwoActions(result, actions[i]);
    return static_cast<Pair*>(result);
}

// The cycles left to the step under way: the outermost repeating action of a step opens the
// count, those nested in it (or stepped from its handlers) share it.
class CycleBudget {
public:
    CycleBudget() {
        if (depth++ == 0) {
            left = ActionInterval::MAX_CYCLES_PER_STEP;
            leaves = ActionInterval::MAX_LEAVES_PER_STEP;
        }
    }
    ~CycleBudget() { --depth; }
    CycleBudget(const CycleBudget&) = delete;
    CycleBudget& operator=(const CycleBudget&) = delete;

    // False once the step has completed all the cycles it may, or a cycle of an action of
    // `weight` would visit more leaf actions than the step has left.
    bool take(unsigned int weight) {
        if (left == 0 || leaves < weight)
            return false;
        --left;
        leaves -= weight;
        return true;
    }

private:
    static inline unsigned int depth = 0;
    static inline unsigned int left = 0;
    static inline unsigned int leaves = 0;
};

} // namespace

const unsigned int ActionInterval::MAX_CYCLES_PER_STEP = 1000;
const unsigned int ActionInterval::MAX_LEAVES_PER_STEP = 4 * Action::MAX_WEIGHT;

// --- ActionInterval ---

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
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
    const float progress = _duration > 0.0f ? std::min(1.0f, _elapsed / _duration) : 1.0f;
    update(std::max(0.0f, progress));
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
    return clone();
}

// --- Sequence ---

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collectArguments(first, args);
    va_end(args);
    return chain<Sequence>(actions);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return chain<Sequence>(std::vector<FiniteTimeAction*>(actions.begin(), actions.end()));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeAction<Sequence>([one, two](Sequence* a) { return a->initWithTwoActions(one, two); });
}

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        log("Sequence: both actions are needed");
        return false;
    }
    if (!weighParts("Sequence", {one, two}))
        return false;
    initWithDuration(one->getDuration() + two->getDuration());
    one->retain();
    two->retain();
    _actions[0] = one;
    _actions[1] = two;
    return true;
}

Sequence::~Sequence() {
    if (_actions[0])
        _actions[0]->release();
    if (_actions[1])
        _actions[1]->release();
}

Sequence* Sequence::clone() const {
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const {
    FiniteTimeAction* two = _actions[1]->reverse();
    FiniteTimeAction* one = _actions[0]->reverse();
    return (one && two) ? createWithTwoActions(two, one) : nullptr;
}

void Sequence::appendParts(std::vector<Action*>* parts) const {
    parts->insert(parts->end(), {_actions[0], _actions[1]});
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _split = _duration > 0.0f ? _actions[0]->getDuration() / _duration : 0.0f;
    _last = -1;
}

void Sequence::stop() {
    if (_last != -1)
        _actions[_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float time) {
    // The repeating actions among the parts share one step's budget.
    CycleBudget budget;
    const int part = time < _split ? 0 : 1;
    float local;
    if (part == 0)
        local = time / _split;
    else
        local = _split < 1.0f ? (time - _split) / (1.0f - _split) : 1.0f;

    if (part == 1 && _last != 1) {
        // The first part ends (or runs whole, when one step jumped over it) exactly once.
        if (_last == -1)
            _actions[0]->startWithTarget(_target);
        _actions[0]->update(1.0f);
        _actions[0]->stop();
    }
    if (part != _last)
        _actions[part]->startWithTarget(_target);
    _last = part;
    _actions[part]->update(std::min(local, 1.0f));
}

// --- Spawn ---

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collectArguments(first, args);
    va_end(args);
    return chain<Spawn>(actions);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return chain<Spawn>(std::vector<FiniteTimeAction*>(actions.begin(), actions.end()));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeAction<Spawn>([one, two](Spawn* a) { return a->initWithTwoActions(one, two); });
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        log("Spawn: both actions are needed");
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    // The shorter one waits out the difference (one more action), so both see progress over the
    // same span.
    if (!weighParts("Spawn", {one, two}, d1 > d2 || d2 > d1 ? 1 : 0))
        return false;
    if (d1 > d2)
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    else if (d2 > d1)
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    return initWithParts(one, two, std::max(d1, d2));
}

bool Spawn::initWithParts(FiniteTimeAction* one, FiniteTimeAction* two, float duration) {
    if (!one || !two || !weighParts("Spawn", {one, two}))
        return false;
    initWithDuration(duration);
    one->retain();
    two->retain();
    _one = one;
    _two = two;
    return true;
}

Spawn::~Spawn() {
    if (_one)
        _one->release();
    if (_two)
        _two->release();
}

// A copy takes the parts as they are, evened out already: evening them out again could add a
// wait for a difference of rounding, and with it weight.
Spawn* Spawn::withParts(FiniteTimeAction* one, FiniteTimeAction* two) const {
    return makeAction<Spawn>([this, one, two](Spawn* a) { return a->initWithParts(one, two, _duration); });
}

Spawn* Spawn::clone() const {
    return withParts(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const {
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    return withParts(one, two);
}

void Spawn::appendParts(std::vector<Action*>* parts) const {
    parts->insert(parts->end(), {_one, _two});
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float time) {
    CycleBudget budget;
    _one->update(time);
    _two->update(time);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return makeAction<Repeat>([action, times](Repeat* a) { return a->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action || !weighParts("Repeat", {action}))
        return false;
    initWithDuration(action->getDuration() * static_cast<float>(times));
    action->retain();
    _innerAction = action;
    _times = times;
    return true;
}

Repeat::~Repeat() {
    if (_innerAction)
        _innerAction->release();
}

Repeat* Repeat::clone() const {
    return Repeat::create(_innerAction->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _innerAction->reverse();
    return inner ? Repeat::create(inner, _times) : nullptr;
}

void Repeat::appendParts(std::vector<Action*>* parts) const {
    parts->push_back(_innerAction);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _total = 0;
    if (_times > 0)
        _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    if (_total < _times)
        _innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float time) {
    if (_times == 0)
        return;
    CycleBudget budget;
    const double cycles = std::min(static_cast<double>(time) * _times, static_cast<double>(_times));
    // Every cycle passed completes once, even when one step passes several, up to the step's
    // budget; the cycles past it are skipped.
    while (_total < _times && cycles >= static_cast<double>(_total) + 1.0) {
        if (!budget.take(_innerAction->getWeight())) {
            _innerAction->stop();
            _total = static_cast<unsigned int>(cycles);
            if (_total < _times)
                _innerAction->startWithTarget(_target);
            break;
        }
        _innerAction->update(1.0f);
        _innerAction->stop();
        ++_total;
        if (_total < _times)
            _innerAction->startWithTarget(_target);
    }
    if (_total < _times)
        _innerAction->update(static_cast<float>(std::max(0.0, cycles - _total)));
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAction<RepeatForever>([action](RepeatForever* a) { return a->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action || !weighParts("RepeatForever", {action}))
        return false;
    action->retain();
    _innerAction = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (_innerAction)
        _innerAction->release();
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _innerAction->reverse();
    return inner ? RepeatForever::create(inner) : nullptr;
}

void RepeatForever::appendParts(std::vector<Action*>* parts) const {
    parts->push_back(_innerAction);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    CycleBudget budget;
    _innerAction->step(dt);
    // Time past the end of a cycle carries into the next one, while it moves the clock on and the
    // step's budget lasts; the rest of the step is dropped.
    while (_innerAction->isDone()) {
        const float duration = _innerAction->getDuration();
        const float overflow = _innerAction->getElapsed() - duration;
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        if (!(overflow > 0.0f) || !(duration > 0.0f) || !(overflow - duration < overflow) ||
            !budget.take(_innerAction->getWeight()))
            break;
        _innerAction->step(overflow);
    }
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
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time) {
    if (!_target)
        return;
    // Moves made by others since the last update shift the path instead of being undone.
    _startPosition += _target->getPosition() - _previousPosition;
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
    _target->setOpacity(static_cast<uint8_t>(opacity + 0.5f));
}

FadeIn* FadeIn::create(float duration) {
    return makeAction<FadeIn>([duration](FadeIn* a) { return a->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

FadeTo* FadeIn::reverse() const {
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
