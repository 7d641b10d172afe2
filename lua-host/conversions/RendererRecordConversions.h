#pragma once

// Renderer records as Lua tables: texture parameters, shader uniforms and vertex attributes,
// and mesh vertex attributes. Numeric keys read leniently (absent or non-numeric: 0; truncated
// to the field's width); names read from strings or numbers, else empty. Readers answer false
// for a value that is not a table, never raise and leave the Lua stack as they found it;
// pushers push one new table (nothing for a null state).

struct lua_State;

namespace cocos2d {
struct TexParams;
struct Uniform;
struct VertexAttrib;
struct MeshVertexAttrib;
} // namespace cocos2d

// "minFilter", "magFilter", "wrapS", "wrapT" (GL enums).
bool read_tex_params(lua_State* L, int index, cocos2d::TexParams* out, const char* functionName);
void push_tex_params(lua_State* L, const cocos2d::TexParams& params);
// "location", "size", "type", "name".
bool read_uniform(lua_State* L, int index, cocos2d::Uniform* out, const char* functionName);
void push_uniform(lua_State* L, const cocos2d::Uniform& uniform);
// "index", "size", "type", "name".
bool read_vertex_attrib(lua_State* L, int index, cocos2d::VertexAttrib* out, const char* functionName);
void push_vertex_attrib(lua_State* L, const cocos2d::VertexAttrib& attrib);
// "size", "type", "vertexAttrib", "attribSizeBytes".
bool read_mesh_vertex_attrib(lua_State* L, int index, cocos2d::MeshVertexAttrib* out, const char* functionName);
void push_mesh_vertex_attrib(lua_State* L, const cocos2d::MeshVertexAttrib& attrib);
