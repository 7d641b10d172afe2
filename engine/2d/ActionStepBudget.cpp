/*
 * Nested opens only count up, so the outermost open refills both counters and the matching last
 * close empties them. spend() stops at zero rather than wrapping.
 */
#include "engine/2d/ActionStepBudget.h"

#include "engine/2d/ActionInterval.h"

namespace cocos2d {

void ActionStepBudget::open() {
    if (_opened++ > 0)
        return;
    _cycles = ActionInterval::MAX_CYCLES_PER_STEP;
    _leaves = ActionInterval::MAX_LEAVES_PER_STEP;
}

void ActionStepBudget::close() {
    if (_opened > 0 && --_opened == 0)
        _cycles = _leaves = 0;
}

bool ActionStepBudget::allows(unsigned int weight) const {
    return _cycles > 0 && _leaves >= weight;
}

void ActionStepBudget::spend(unsigned int weight) {
    _cycles -= _cycles > 0 ? 1 : 0;
    _leaves -= _leaves >= weight ? weight : _leaves;
}

} // namespace cocos2d
