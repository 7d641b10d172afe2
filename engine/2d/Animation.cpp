/*
 * Returns an autoreleased animation, or null when allocation fails.
 */
#include "engine/2d/Animation.h"

#include <new>

namespace cocos2d {

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    auto* animation = new (std::nothrow) Animation(frames, delay, loops);
    if (animation)
        animation->autorelease();
    return animation;
}

} // namespace cocos2d
