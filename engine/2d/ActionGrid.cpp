#include "engine/2d/ActionGrid.h"

#include <cmath>

#include "engine/base/Autoreleased.h"

namespace cocos2d {

namespace {

// A side of the grid: a whole number of cells, at least one, with a bound so that whoever lays
// the grid out never allocates for a count a script made up.
bool cellCountAcceptable(float cells) {
    return std::isfinite(cells) && cells >= 1.0f && cells <= GridAction::kMaxCells && std::floor(cells) == cells;
}

} // namespace

GridAction* GridAction::create(float duration, const Size& gridSize) {
    return make(duration, gridSize, false);
}

GridAction* GridAction::make(float duration, const Size& gridSize, bool reversed) {
    return autoreleased(new (std::nothrow) GridAction(),
                        [&](GridAction* action) { return action->initWithDuration(duration, gridSize, reversed); });
}

bool GridAction::initWithDuration(float duration, const Size& gridSize, bool reversed) {
    if (!cellCountAcceptable(gridSize.width) || !cellCountAcceptable(gridSize.height))
        return false;
    _gridSize = gridSize;
    _reversed = reversed;
    _progress = reversed ? 1.0f : 0.0f;
    return ActionInterval::initWithDuration(duration);
}

void GridAction::update(float time) {
    _progress = _reversed ? 1.0f - time : time;
}

GridAction* GridAction::clone() const {
    return make(_duration, _gridSize, _reversed);
}

GridAction* GridAction::reverse() const {
    return make(_duration, _gridSize, !_reversed);
}

} // namespace cocos2d
