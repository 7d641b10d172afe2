#pragma once

// The "gl" functions that move arrays: buffer and texture uploads from counted data tables,
// indexed drawing, pixel reads, and the vertex attribute pointer.

struct lua_State;

namespace opengl_binding {

int gl_bufferData(lua_State* L);
int gl_bufferSubData(lua_State* L);
int gl_compressedTexImage2D(lua_State* L);
int gl_compressedTexSubImage2D(lua_State* L);
int gl_texImage2D(lua_State* L);
int gl_texSubImage2D(lua_State* L);
int gl_drawElements(lua_State* L);
int gl_readPixels(lua_State* L);
int gl_vertexAttribPointer(lua_State* L);

} // namespace opengl_binding
