#include "engine/2d/Sprite.h"

namespace cocos2d {

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = create();
    if (sprite)
        sprite->_fileName = fileName;
    return sprite;
}

} // namespace cocos2d
