#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Size.h"

namespace cocos2d {

// An effect played over a grid laid on the target: the target is cut into gridSize cells (whole
// numbers of columns and rows) and the effect's progress runs from 0 (untouched) to 1 (complete)
// over the duration. Its reverse plays the same effect on the same grid from complete back to
// untouched.
class GridAction : public ActionInterval {
public:
    // Null for a grid without at least one whole cell each way, or beyond kMaxCells a side.
    static GridAction* create(float duration, const Size& gridSize);

    static constexpr float kMaxCells = 4096.0f;

    const Size& getGridSize() const { return _gridSize; }
    // Where the effect stands after the last step: 0 untouched, 1 complete.
    float getProgress() const { return _progress; }

    void update(float time) override;
    GridAction* clone() const override;
    GridAction* reverse() const override;

protected:
    GridAction() = default;
    bool initWithDuration(float duration, const Size& gridSize, bool reversed);

private:
    static GridAction* make(float duration, const Size& gridSize, bool reversed);

    Size _gridSize;
    float _progress = 0.0f;
    bool _reversed = false;
};

} // namespace cocos2d
