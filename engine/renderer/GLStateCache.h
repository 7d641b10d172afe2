#pragma once

#include <cstdint>

namespace cocos2d {
namespace GL {

// Generic vertex attribute arrays the shaders read: bit i of the flags switches array i on.
enum : std::uint32_t {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1u << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1u << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1u << 2,
    VERTEX_ATTRIB_FLAG_NORMAL = 1u << 3,
};

// Whether a GL context is current on this thread. GL may be called only then: its functions are
// resolved on their first call, and without a context that ends the process.
bool isContextCurrent();

// Enables the generic vertex attribute arrays whose bits are set and disables the others (of
// those GL has). Does nothing without a GL context.
void enableVertexAttribs(std::uint32_t flags);

} // namespace GL
} // namespace cocos2d
