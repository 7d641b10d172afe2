#pragma once

namespace cocos2d {

// Source and destination blend factors, as GL enum values.
struct BlendFunc {
    unsigned int src;
    unsigned int dst;

    // GL_ONE/GL_ZERO: blending off.
    static const BlendFunc DISABLE;
    // GL_ONE/GL_ONE_MINUS_SRC_ALPHA.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // GL_SRC_ALPHA/GL_ONE_MINUS_SRC_ALPHA.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // GL_SRC_ALPHA/GL_ONE.
    static const BlendFunc ADDITIVE;

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }
    bool operator<(const BlendFunc& other) const { return src < other.src || (src == other.src && dst < other.dst); }
};

} // namespace cocos2d
