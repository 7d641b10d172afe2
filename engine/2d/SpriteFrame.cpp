/*
 * Creates a frame from a file name and rectangle, handed back autoreleased, or null when
 * allocation fails.
 */
#include "engine/2d/SpriteFrame.h"

#include <new>

namespace cocos2d {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    auto* frame = new (std::nothrow) SpriteFrame(filename, rect);
    if (frame)
        frame->autorelease();
    return frame;
}

} // namespace cocos2d
