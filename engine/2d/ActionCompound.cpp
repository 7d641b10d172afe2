/*
 * Builds and runs the compound actions: Sequence and Spawn hold two parts each, while Repeat and
 * RepeatForever hold one. Every initialiser goes through holdParts, which refuses null parts and,
 * via weigh and within, any tree whose summed weight or depth would pass Action::MAX_WEIGHT or
 * Action::MAX_DEPTH; it retains each occurrence of a part. Longer lists given to
 * PairedAction::create are folded into a balanced tree of pairs. Repeat and RepeatForever complete
 * cycles only while the target's ActionManager step budget allows. A part that lags sets _behind,
 * which keeps isDone false until a later step catches up.
 */
#include "engine/2d/ActionCompound.h"

#include "engine/2d/ActionMaking.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>

namespace cocos2d {

namespace {

// Totals for a set of parts: weight is summed and depth is the deepest part's. The 64-bit weight
// lets sums near the limit be compared without wrapping.
struct Weighing {
    unsigned long long weight = 0;
    unsigned int depth = 0;
};

template <class Iterator>
Weighing weigh(Iterator begin, Iterator end) {
    Weighing result;
    for (Iterator it = begin; it != end; ++it) {
        result.weight += (*it)->getWeight();
        result.depth = std::max(result.depth, (*it)->getDepth());
    }
    return result;
}

// Whether the weighed parts, with `extra` leaf actions and `extraLevels` levels more, fit; false
// with a log line naming `kind` otherwise.
bool within(const char* kind, const Weighing& parts, unsigned int extra, unsigned int extraLevels) {
    const unsigned long long weight = parts.weight + extra;
    // For example, parts of weight 3 and 4 and depth 2 and 5, with one extra leaf and one extra
    // level, weigh 8 and nest 5+1+1 = 7 levels; the 1 is the new action's own level.
    const unsigned long long depth = parts.depth + 1ull + extraLevels;
    if (weight > Action::MAX_WEIGHT) {
        log("%s: refused, it would hold %llu actions (each use of a shared one counted), more than %u", kind, weight,
            Action::MAX_WEIGHT);
        return false;
    }
    if (depth > Action::MAX_DEPTH) {
        log("%s: refused, it would nest actions %llu levels deep, more than %u", kind, depth, Action::MAX_DEPTH);
        return false;
    }
    return true;
}

std::vector<FiniteTimeAction*> collectArguments(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> actions;
    // The variadic list ends at the first null argument; nothing after it is read.
    for (FiniteTimeAction* action = first; action; action = va_arg(args, FiniteTimeAction*))
        actions.push_back(action);
    return actions;
}

// Pairs the actions in [begin, end) as a balanced tree: the same run as a chain of pairs, its
// depth the logarithm of the count. Null once a pair is refused (its log line says why).
template <class Pair>
FiniteTimeAction* fold(const std::vector<FiniteTimeAction*>& actions, size_t begin, size_t end) {
    // The range must not be empty; a range of one is the action itself. Five actions split as
    // [0,2) and [2,5), the latter as [2,3) and [3,5), giving depth 3 instead of 4 for a one-sided
    // chain.
    if (end - begin == 1)
        return actions[begin];
    const size_t middle = begin + (end - begin) / 2;
    FiniteTimeAction* left = fold<Pair>(actions, begin, middle);
    // The right half is not built once the left has failed; either failure makes the whole result
    // null.
    FiniteTimeAction* right = left ? fold<Pair>(actions, middle, end) : nullptr;
    return right ? Pair::createWithTwoActions(left, right) : nullptr;
}

// One action is paired with an empty delay.
template <class Pair>
Pair* pairUp(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty())
        return nullptr;
    if (actions.size() == 1)
        return Pair::createWithTwoActions(actions.front(), DelayTime::create(0.0f));
    return static_cast<Pair*>(fold<Pair>(actions, 0, actions.size()));
}

ActionStepBudget* budgetOf(Node* target) {
    ActionManager* manager = target ? target->getActionManager() : nullptr;
    // Null without a target or manager; mayCompleteCycle then refuses every cycle.
    return manager ? &manager->getStepBudget() : nullptr;
}

} // namespace

CompoundAction::~CompoundAction() {
    // holdParts retained each occurrence, so a part listed twice is released twice.
    for (FiniteTimeAction* part : _parts)
        part->release();
}

void CompoundAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start, so a restarted action is not held back by a previous run.
    _behind = false;
}

bool CompoundAction::isDone() const {
    // The clock reaching its end is not enough while a part still has work the budget deferred.
    return ActionInterval::isDone() && !_behind;
}

bool CompoundAction::fits(const char* kind, std::initializer_list<const FiniteTimeAction*> parts, unsigned int extra,
                          unsigned int extraLevels) {
    return within(kind, weigh(parts.begin(), parts.end()), extra, extraLevels);
}

bool CompoundAction::holdParts(const char* kind, std::initializer_list<FiniteTimeAction*> parts) {
    // Checked before anything is kept, so a refused call leaves _parts, _weight and _depth as they
    // were.
    if (std::any_of(parts.begin(), parts.end(), [](FiniteTimeAction* part) { return !part; }))
        return false;
    const Weighing weighing = weigh(parts.begin(), parts.end());
    if (!within(kind, weighing, 0, 0))
        return false;
    _parts.assign(parts.begin(), parts.end());
    for (FiniteTimeAction* part : _parts)
        part->retain();
    // The narrowing cast is within range because within has just bounded the weight by
    // Action::MAX_WEIGHT.
    _weight = static_cast<unsigned int>(weighing.weight);
    _depth = weighing.depth + 1;
    return true;
}

bool CompoundAction::mayCompleteCycle(const Action* part) const {
    const ActionStepBudget* budget = budgetOf(_target);
    // A completed cycle costs the part's weight.
    return budget && budget->allows(part->getWeight());
}

void CompoundAction::spendCycle(const Action* part) const {
    if (ActionStepBudget* budget = budgetOf(_target))
        budget->spend(part->getWeight());
}

bool CompoundAction::completeCycle(FiniteTimeAction* part) {
    // A refused budget skips the update entirely; an allowed one runs the part to 1, and a part
    // still behind inside itself, such as a nested repeat, also defers the cycle.
    _behind = !mayCompleteCycle(part);
    if (!_behind) {
        part->update(1.0f);
        _behind = !part->isCaughtUp();
    }
    if (_behind)
        return false;
    // Stopped and charged only once the cycle has fully completed, so a deferred cycle costs
    // nothing until it is retried.
    part->stop();
    spendCycle(part);
    return true;
}

// --- PairedAction ---

template <class Pair>
Pair* PairedAction<Pair>::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collectArguments(first, args);
    va_end(args);
    return pairUp<Pair>(actions);
}

template <class Pair>
Pair* PairedAction<Pair>::create(const Vector<FiniteTimeAction*>& actions) {
    return pairUp<Pair>(std::vector<FiniteTimeAction*>(actions.begin(), actions.end()));
}

template <class Pair>
Pair* PairedAction<Pair>::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeAction<Pair>([one, two](Pair* a) { return a->initWithTwoActions(one, two); });
}

// --- Sequence ---

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        log("Sequence: both actions are needed");
        return false;
    }
    if (!holdParts("Sequence", {one, two}))
        return false;
    // Duration is the sum: 2 s followed by 3 s lasts 5 s.
    initWithDuration(one->getDuration() + two->getDuration());
    return true;
}

Sequence* Sequence::clone() const {
    return createWithTwoActions(part(0)->clone(), part(1)->clone());
}

Sequence* Sequence::reverse() const {
    // The reversed sequence runs the reversed second part first; if either part has no reverse,
    // there is none.
    FiniteTimeAction* two = part(1)->reverse();
    FiniteTimeAction* one = part(0)->reverse();
    return (one && two) ? createWithTwoActions(two, one) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    CompoundAction::startWithTarget(target);
    // The share of progress given to the first part: 2 s then 3 s gives 0.4. A zero total gives 0,
    // so every update goes straight to the second part.
    _split = _duration > 0.0f ? part(0)->getDuration() / _duration : 0.0f;
    _last = -1;
}

void Sequence::stop() {
    // Only a started part is stopped; _last stays -1 until the first update.
    if (_last != -1)
        part(_last)->stop();
    CompoundAction::stop();
}

bool Sequence::finishFirst() {
    if (_last == -1) {
        // A step that jumped past the whole first part still starts it, so an instant first part
        // runs once.
        part(0)->startWithTarget(_target);
        _last = 0;
    }
    part(0)->update(1.0f);
    if (!part(0)->isCaughtUp())
        return false;
    part(0)->stop();
    return true;
}

void Sequence::update(float time) {
    // For example, with split 0.4 and time 0.7: second part, local (0.7-0.4)/0.6 = 0.5. When split
    // is 1, the zero-length second part gets local 1.
    const int current = time < _split ? 0 : 1;
    float local;
    if (current == 0)
        local = time / _split;
    else
        local = _split < 1.0f ? (time - _split) / (1.0f - _split) : 1.0f;

    // On entering the second part, the first is finished off first; while it lags, the second is
    // not started.
    _behind = current == 1 && _last != 1 && !finishFirst();
    if (_behind)
        return;
    // A part is started only on switching to it, so each part starts once per run.
    if (current != _last)
        part(current)->startWithTarget(_target);
    _last = current;
    part(current)->update(std::min(local, 1.0f));
    _behind = !part(current)->isCaughtUp();
}

// --- Spawn ---

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        log("Spawn: both actions are needed");
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    // The shorter one waits out the difference (one more action, a level further down), so both
    // see progress over the same span.
    const unsigned int evened = d1 > d2 || d2 > d1 ? 1 : 0;
    // Checked on the original parts, with the delay and the sequence level counted in advance, so
    // nothing is built when the result would not fit.
    if (!fits("Spawn", {one, two}, evened, evened))
        return false;
    // For example, 2 s and 0.5 s: the shorter becomes a sequence of itself and a 1.5 s delay.
    if (d1 > d2)
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    else if (d2 > d1)
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    // The spawn lasts as long as the longer part.
    return initWithParts(one, two, std::max(d1, d2));
}

bool Spawn::initWithParts(FiniteTimeAction* one, FiniteTimeAction* two, float duration) {
    if (!holdParts("Spawn", {one, two}))
        return false;
    initWithDuration(duration);
    return true;
}

// A copy takes the parts as they are, evened out already: evening them out again could add a
// wait for a difference of rounding, and with it weight.
Spawn* Spawn::withParts(FiniteTimeAction* one, FiniteTimeAction* two) const {
    // The copy keeps this spawn's duration instead of recomputing it from the parts.
    return makeAction<Spawn>([this, one, two](Spawn* a) { return a->initWithParts(one, two, _duration); });
}

Spawn* Spawn::clone() const {
    return withParts(part(0)->clone(), part(1)->clone());
}

Spawn* Spawn::reverse() const {
    FiniteTimeAction* one = part(0)->reverse();
    FiniteTimeAction* two = part(1)->reverse();
    // A part without a reverse comes back null, which holdParts refuses, so the whole reverse
    // fails.
    return withParts(one, two);
}

void Spawn::startWithTarget(Node* target) {
    CompoundAction::startWithTarget(target);
    // -1 lies outside 0..1, so the first update is never mistaken for a resumed one.
    _time = -1.0f;
    part(0)->startWithTarget(target);
    part(1)->startWithTarget(target);
}

void Spawn::stop() {
    part(0)->stop();
    part(1)->stop();
    CompoundAction::stop();
}

void Spawn::update(float time) {
    // Given the same time again while a part catches up, the other, done with it, is not run
    // again.
    const bool resuming = _behind && time == _time;
    _time = time;
    _behind = false;
    for (size_t i = 0; i < 2; ++i) {
        // Normally both parts are updated; when resuming, only a part not yet caught up is
        // updated.
        if (!resuming || !_settled[i])
            part(i)->update(time);
        _settled[i] = part(i)->isCaughtUp();
        // The spawn is behind while either part is.
        _behind = _behind || !_settled[i];
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return makeAction<Repeat>([action, times](Repeat* a) { return a->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!holdParts("Repeat", {action}))
        return false;
    // Zero times gives a zero-length repeat whose update does nothing.
    initWithDuration(action->getDuration() * static_cast<float>(times));
    _times = times;
    return true;
}

Repeat* Repeat::clone() const {
    return Repeat::create(part(0)->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = part(0)->reverse();
    return inner ? Repeat::create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    CompoundAction::startWithTarget(target);
    _total = 0;
    // With no cycles, the inner action is never started, and stop leaves it alone.
    if (_times > 0)
        part(0)->startWithTarget(target);
}

void Repeat::stop() {
    // Once every cycle has completed, completeCycle has already stopped the last one.
    if (_total < _times)
        part(0)->stop();
    CompoundAction::stop();
}

void Repeat::update(float time) {
    if (_times == 0)
        return;
    FiniteTimeAction* inner = part(0);
    // For example, 3 times at time 0.7: cycles is 2.1, so cycles 1 and 2 complete here and the
    // third runs at 0.1. At time 1 all three complete and no partial update follows.
    const double cycles = std::min(static_cast<double>(time) * _times, static_cast<double>(_times));
    // Every cycle passed completes once, in order, even when one step passes several; those the
    // step's budget does not allow wait for the next steps.
    while (_total < _times && cycles >= static_cast<double>(_total) + 1.0) {
        if (!completeCycle(inner))
            return;
        ++_total;
        if (_total < _times)
            inner->startWithTarget(_target);
    }
    if (_total < _times) {
        // The fraction of the current cycle, kept from going negative.
        inner->update(static_cast<float>(std::max(0.0, cycles - _total)));
        _behind = !inner->isCaughtUp();
    }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAction<RepeatForever>([action](RepeatForever* a) { return a->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    return holdParts("RepeatForever", {action});
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(getInnerAction()->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = getInnerAction()->reverse();
    return inner ? RepeatForever::create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    CompoundAction::startWithTarget(target);
    getInnerAction()->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    ActionInterval* inner = getInnerAction();
    // The inner action gets the whole dt; any time past its end is carried below.
    inner->step(dt);
    // Time past the end of a cycle carries into the next one, while it moves the clock on and the
    // step's budget lasts; the rest of the step is dropped.
    while (inner->isDone()) {
        const float duration = inner->getDuration();
        // For example, with duration 1 and elapsed 2.5, the overflow of 1.5 restarts the cycle and
        // steps it by 1.5. That finishes it again with 0.5 over, which a further pass carries into
        // a third cycle left unfinished.
        const float overflow = inner->getElapsed() - duration;
        inner->startWithTarget(_target);
        // The zero step begins the new cycle even when the loop stops right after.
        inner->step(0.0f);
        // Stops on a zero or NaN overflow, on a zero duration, or on an overflow so large that
        // subtracting the duration does not shrink it in float. It also stops on a spent budget;
        // any of these would otherwise loop without end or run past the budget.
        if (!(overflow > 0.0f) || !(duration > 0.0f) || !(overflow - duration < overflow) || !mayCompleteCycle(inner))
            break;
        inner->step(overflow);
        // Each carried cycle is charged after it has run.
        spendCycle(inner);
    }
}

// Defines PairedAction's members for the two pair types, which the extern template declarations in
// the header rely on.
template class PairedAction<Sequence>;
template class PairedAction<Spawn>;

} // namespace cocos2d
