#pragma once

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Ref.h"
#include "engine/base/data/Vector.h"

namespace cocos2d {

// Sprite frames shown one after the other, each for one delay unit, `loops` times over.
class Animation : public Ref {
public:
    // The frames are retained.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);

    const Vector<SpriteFrame*>& getSpriteFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    unsigned int getLoops() const { return _loops; }
    // Every frame lasts one unit.
    float getTotalDelayUnits() const { return static_cast<float>(_frames.size()); }
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }

private:
    Animation(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops)
        : _frames(frames), _delayPerUnit(delay), _loops(loops) {}

    Vector<SpriteFrame*> _frames;
    float _delayPerUnit;
    unsigned int _loops;
};

} // namespace cocos2d
