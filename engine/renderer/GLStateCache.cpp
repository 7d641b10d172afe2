/*
 * Answers whether GLFW has a context current on this thread, and switches GL's generic vertex
 * attribute arrays on or off from a bitmask.
 */
#include "engine/renderer/GLStateCache.h"

// Before GLFW's header, which would otherwise bring GL/gl.h.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

namespace cocos2d {
namespace GL {

bool isContextCurrent() {
    return glfwGetCurrentContext() != nullptr;
}

void enableVertexAttribs(std::uint32_t flags) {
    if (!isContextCurrent())
        return;
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // The cap of 32 matches the width of flags. Example: flags 0b101 with 8 arrays enables arrays
    // 0 and 2 and disables 1 and 3 to 7.
    for (GLint i = 0; i < attributes && i < 32; ++i) {
        if (flags & (1u << i))
            glEnableVertexAttribArray(GLuint(i));
        else
            glDisableVertexAttribArray(GLuint(i));
    }
}

} // namespace GL
} // namespace cocos2d
