#pragma once

namespace cocos2d {

// Filtering and wrapping of a texture, as GL enum values.
struct TexParams {
    unsigned int minFilter = 0;
    unsigned int magFilter = 0;
    unsigned int wrapS = 0;
    unsigned int wrapT = 0;
};

} // namespace cocos2d
