#pragma once

// The old fixed-function style matrix stacks (model-view, projection, texture) that scripts
// written for the older interface drive with kmGLPushMatrix and its companions. One stack per
// mode; each starts with the identity. Main thread only.

#include <cstddef>

#include "engine/math/Mat4.h"

namespace cocos2d {

constexpr unsigned int KM_GL_MODELVIEW = 0x1700;
constexpr unsigned int KM_GL_PROJECTION = 0x1701;
constexpr unsigned int KM_GL_TEXTURE = 0x1702;

// Deepest a stack grows; a push beyond it is refused, so a script cannot grow it without end.
constexpr std::size_t kMatrixStackLimit = 1024;

// Selects the stack the other functions act on; an unknown mode is ignored.
void kmGLMatrixMode(unsigned int mode);
// Copies the top of the current stack onto it.
void kmGLPushMatrix();
// Drops the top; the last entry always stays.
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const Mat4* matrix);
// top = top * matrix (the matrix applies first).
void kmGLMultMatrix(const Mat4* matrix);
void kmGLTranslatef(float x, float y, float z);
// The top of the stack of `mode` (the identity for an unknown mode).
void kmGLGetMatrix(unsigned int mode, Mat4* out);
// Entries on the current stack.
std::size_t kmGLStackDepth();
// Every stack back to one identity entry, model-view current.
void kmGLFreeAll();

} // namespace cocos2d
