#pragma once

namespace cocos2d {

// Filtering and wrapping of a texture, as GL enum values.
struct TexParams {
    // GL_LINEAR and GL_CLAMP_TO_EDGE.
    unsigned int minFilter = 0x2601;
    unsigned int magFilter = 0x2601;
    unsigned int wrapS = 0x812F;
    unsigned int wrapT = 0x812F;
};

} // namespace cocos2d
