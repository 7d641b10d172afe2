#pragma once

// Points, vectors, sizes, rectangles, colours, blend functions, transforms and vertices as Lua
// tables.
//
// Readers (state, index, out, function name) answer false for a null state or out and for a
// value that is not a table (nil included), never raise, and leave the Lua stack as they found
// it. Keyed readers are lenient: an absent key takes its default (0; 255 for a Color4B's alpha),
// any other value the Lua number conversion (a non-numeric value gives 0). Bytes keep the low 8
// bits of their truncation (256 -> 0, -1 -> 255, 1.9 -> 1). Pushers push one new table, nothing
// for a null state.

#include <vector>

struct lua_State;

namespace cocos2d {
class Vec2;
class Vec3;
class Vec4;
class Quaternion;
class Size;
class Rect;
struct Color3B;
struct Color4B;
struct Color4F;
struct BlendFunc;
struct Tex2F;
struct AffineTransform;
struct V3F_C4B_T2F;
class Mat4;
} // namespace cocos2d

bool read_vec2(lua_State* L, int index, cocos2d::Vec2* out, const char* functionName);
bool read_vec3(lua_State* L, int index, cocos2d::Vec3* out, const char* functionName);
bool read_vec4(lua_State* L, int index, cocos2d::Vec4* out, const char* functionName);
bool read_quaternion(lua_State* L, int index, cocos2d::Quaternion* out, const char* functionName);
bool read_size(lua_State* L, int index, cocos2d::Size* out, const char* functionName);
bool read_rect(lua_State* L, int index, cocos2d::Rect* out, const char* functionName);
bool read_color3b(lua_State* L, int index, cocos2d::Color3B* out, const char* functionName);
bool read_color4b(lua_State* L, int index, cocos2d::Color4B* out, const char* functionName);
// Alpha defaults to 0, not 1.
bool read_color4f(lua_State* L, int index, cocos2d::Color4F* out, const char* functionName);
bool read_blend_func(lua_State* L, int index, cocos2d::BlendFunc* out, const char* functionName);
bool read_tex2f(lua_State* L, int index, cocos2d::Tex2F* out, const char* functionName);
// Strict: "a", "b", "c", "d", "tx", "ty" must all be present; the first absent key gives false
// with the fields before it already written.
bool read_affine_transform(lua_State* L, int index, cocos2d::AffineTransform* out, const char* functionName);
// An array of exactly 16 elements in the matrix's storage order; a non-number element reads as 0.
bool read_mat4(lua_State* L, int index, cocos2d::Mat4* out, const char* functionName);
// An array of Vec2 tables into a new array (the caller frees it with delete[]) and its count.
// An empty table answers true and leaves both outputs untouched; an element that is not a
// table answers false.
bool read_point_array(lua_State* L, int index, cocos2d::Vec2** points, int* count, const char* functionName);
// {vertices = Vec3 table, colors = Color4B table, texCoords = {u, v}}: each must be a table.
bool read_v3f_c4b_t2f(lua_State* L, int index, cocos2d::V3F_C4B_T2F* out, const char* functionName);
// Append the array's table elements (others are skipped); after an element fails to read
// nothing more is appended and the answer is false.
bool read_vec2_vector(lua_State* L, int index, std::vector<cocos2d::Vec2>* out, const char* functionName);
bool read_vec3_vector(lua_State* L, int index, std::vector<cocos2d::Vec3>* out, const char* functionName);
bool read_v3f_c4b_t2f_vector(lua_State* L, int index, std::vector<cocos2d::V3F_C4B_T2F>* out, const char* functionName);

void push_vec2(lua_State* L, const cocos2d::Vec2& value);
void push_vec3(lua_State* L, const cocos2d::Vec3& value);
void push_vec4(lua_State* L, const cocos2d::Vec4& value);
void push_quaternion(lua_State* L, const cocos2d::Quaternion& value);
void push_size(lua_State* L, const cocos2d::Size& value);
void push_rect(lua_State* L, const cocos2d::Rect& value);
void push_color3b(lua_State* L, const cocos2d::Color3B& value);
void push_color4b(lua_State* L, const cocos2d::Color4B& value);
void push_color4f(lua_State* L, const cocos2d::Color4F& value);
void push_blend_func(lua_State* L, const cocos2d::BlendFunc& value);
void push_affine_transform(lua_State* L, const cocos2d::AffineTransform& value);
void push_mat4(lua_State* L, const cocos2d::Mat4& value);
// Elements 1..count as Vec2 tables; a count of 0 or less (or no points) gives an empty table.
void push_point_array(lua_State* L, const cocos2d::Vec2* points, int count);
void push_vec3_vector(lua_State* L, const std::vector<cocos2d::Vec3>& values);
