#pragma once

// The "gl" functions about shaders and programs that take or give strings and tables: sources,
// logs, active variables, attached shaders, uniform values, and the extension list.

struct lua_State;

namespace opengl_binding {

int gl_getSupportedExtensions(lua_State* L);
int gl_shaderSource(lua_State* L);
int gl_getProgramInfoLog(lua_State* L);
int gl_getShaderInfoLog(lua_State* L);
int gl_getShaderSource(lua_State* L);
int gl_getActiveAttrib(lua_State* L);
int gl_getActiveUniform(lua_State* L);
int gl_getAttachedShaders(lua_State* L);
int gl_getUniform(lua_State* L);

} // namespace opengl_binding
