/*
 * Converts the engine's math and vertex types to and from Lua tables. Keyed records go through the
 * lenient field reader, where a missing key becomes its fallback and a non-numeric value 0; the
 * affine transform alone needs every key. Mat4 is a flat array of sixteen numbers. Vectors and
 * point arrays read each table element with a per-element reader, and each push with a non-null
 * state leaves one new table on the stack.
 */
#include "lua-host/conversions/GeometryConversions.h"

#include <lua.h>

#include <new>

#include "engine/math/MathTypes.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/ConversionSupport.h"

using namespace cocos2d;
using namespace lua_conversion;

namespace {

// Read and pushed as a flat array; read_mat4 accepts only this exact length.
constexpr int kMat4Length = 16;

// The shared vector reader: table elements read with `reader` into fresh elements, appended
// while every element so far has read; other elements skipped.
template <class T>
bool read_table_vector(lua_State* L, int index, std::vector<T>* out, bool (*reader)(lua_State*, int, T*, const char*)) {
    // Four slots of headroom cover the element's Field and the fields the element reader fetches
    // in turn.
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 4))
        return false;
    const int table = existing_index(L, index);
    const int length = static_cast<int>(lua_objlen(L, table));
    bool allRead = true;
    for (int i = 1; i <= length; ++i) {
        Field element(L, table, i);
        if (!element.isTable())
            continue;
        T value;
        // The reader is called before the && so every table element is still read after a failure,
        // but once allRead is false nothing more is appended: elements {ok, 5, failing, ok} leave
        // one value in out and answer false.
        allRead = reader(L, element.index(), &value, nullptr) && allRead;
        if (allRead)
            out->push_back(value);
    }
    return allRead;
}

// Pushes an array table with one table per element, each pushed by `push`.
template <class T>
void push_table_array(lua_State* L, const T* values, int count, void (*push)(lua_State*, const T&)) {
    if (!L)
        return;
    // A null array or a count of zero or less gives an empty table.
    const int length = values && count > 0 ? count : 0;
    lua_createtable(L, length, 0);
    for (int i = 0; i < length; ++i) {
        push(L, values[i]);
        // The raw set stores the element table at i + 1 and pops it, so the array stays on top.
        lua_rawseti(L, -2, i + 1);
    }
}

} // namespace

bool read_vec2(lua_State* L, int index, Vec2* out, const char*) {
    // Lenient: a table with neither key answers true with x and y both 0.
    return out && read_lenient_fields(L, index, {{"x", &out->x}, {"y", &out->y}});
}

bool read_vec3(lua_State* L, int index, Vec3* out, const char*) {
    return out && read_lenient_fields(L, index, {{"x", &out->x}, {"y", &out->y}, {"z", &out->z}});
}

bool read_vec4(lua_State* L, int index, Vec4* out, const char*) {
    return out && read_lenient_fields(L, index, {{"x", &out->x}, {"y", &out->y}, {"z", &out->z}, {"w", &out->w}});
}

bool read_quaternion(lua_State* L, int index, Quaternion* out, const char*) {
    return out && read_lenient_fields(L, index, {{"x", &out->x}, {"y", &out->y}, {"z", &out->z}, {"w", &out->w}});
}

bool read_size(lua_State* L, int index, Size* out, const char*) {
    return out && read_lenient_fields(L, index, {{"width", &out->width}, {"height", &out->height}});
}

bool read_rect(lua_State* L, int index, Rect* out, const char*) {
    return out && read_lenient_fields(L, index,
                                      {{"x", &out->origin.x},
                                       {"y", &out->origin.y},
                                       {"width", &out->size.width},
                                       {"height", &out->size.height}});
}

bool read_color3b(lua_State* L, int index, Color3B* out, const char*) {
    return out && read_lenient_fields(L, index, {{"r", &out->r}, {"g", &out->g}, {"b", &out->b}});
}

bool read_color4b(lua_State* L, int index, Color4B* out, const char*) {
    // Alpha alone falls back to 255, so {r=1, g=2, b=3} is opaque; bytes keep low bits, so r=256
    // gives 0 and r=-1 gives 255.
    return out && read_lenient_fields(L, index, {{"r", &out->r}, {"g", &out->g}, {"b", &out->b}, {"a", &out->a, 255}});
}

bool read_color4f(lua_State* L, int index, Color4F* out, const char*) {
    return out && read_lenient_fields(L, index, {{"r", &out->r}, {"g", &out->g}, {"b", &out->b}, {"a", &out->a}});
}

bool read_blend_func(lua_State* L, int index, BlendFunc* out, const char*) {
    return out && read_lenient_fields(L, index, {{"src", &out->src}, {"dst", &out->dst}});
}

bool read_tex2f(lua_State* L, int index, Tex2F* out, const char*) {
    return out && read_lenient_fields(L, index, {{"u", &out->u}, {"v", &out->v}});
}

bool read_affine_transform(lua_State* L, int index, AffineTransform* out, const char*) {
    // The only strict record here: an absent key answers false with the keys before it already
    // written.
    return out &&
           read_required_fields(
               L, index,
               {{"a", &out->a}, {"b", &out->b}, {"c", &out->c}, {"d", &out->d}, {"tx", &out->tx}, {"ty", &out->ty}});
}

bool read_mat4(lua_State* L, int index, Mat4* out, const char*) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 2))
        return false;
    const int table = existing_index(L, index);
    // Any other length answers false with the matrix untouched; a hole inside the sixteen reads as
    // 0.
    if (lua_objlen(L, table) != kMat4Length)
        return false;
    for (int k = 1; k <= kMat4Length; ++k) {
        Field element(L, table, k);
        out->m[k - 1] = round_to_float(element.number());
    }
    return true;
}

bool read_point_array(lua_State* L, int index, Vec2** points, int* count, const char*) {
    if (!L || !points || !count || !is_table(L, index) || !lua_checkstack(L, 4))
        return false;
    const int table = existing_index(L, index);
    const int length = static_cast<int>(lua_objlen(L, table));
    // An empty table succeeds without writing points or count.
    if (length == 0)
        return true;
    // nothrow turns an allocation failure into false instead of an exception; on success the array
    // is handed to the caller through points.
    Vec2* array = new (std::nothrow) Vec2[length];
    if (!array)
        return false;
    for (int i = 1; i <= length; ++i) {
        Field element(L, table, i);
        // One non-table element frees the array and fails, leaving points and count as they were.
        if (!element.isTable()) {
            delete[] array;
            return false;
        }
        // The element is a table, so the lenient read cannot fail and its answer is not needed.
        read_vec2(L, element.index(), &array[i - 1], nullptr);
    }
    *count = length;
    *points = array;
    return true;
}

bool read_v3f_c4b_t2f(lua_State* L, int index, V3F_C4B_T2F* out, const char*) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 4))
        return false;
    const int table = existing_index(L, index);
    // Each sub-record must be present as a table; the first that is not stops the read, with the
    // earlier ones already written.
    return read_field_with(L, table, "vertices", &out->vertices, read_vec3) &&
           read_field_with(L, table, "colors", &out->colors, read_color4b) &&
           read_field_with(L, table, "texCoords", &out->texCoords, read_tex2f);
}

bool read_vec2_vector(lua_State* L, int index, std::vector<Vec2>* out, const char*) {
    return read_table_vector(L, index, out, read_vec2);
}

bool read_vec3_vector(lua_State* L, int index, std::vector<Vec3>* out, const char*) {
    return read_table_vector(L, index, out, read_vec3);
}

bool read_v3f_c4b_t2f_vector(lua_State* L, int index, std::vector<V3F_C4B_T2F>* out, const char*) {
    return read_table_vector(L, index, out, read_v3f_c4b_t2f);
}

void push_vec2(lua_State* L, const Vec2& value) {
    // With a null state nothing is pushed.
    if (L)
        push_number_table(L, {{"x", value.x}, {"y", value.y}});
}

void push_vec3(lua_State* L, const Vec3& value) {
    if (L)
        push_number_table(L, {{"x", value.x}, {"y", value.y}, {"z", value.z}});
}

void push_vec4(lua_State* L, const Vec4& value) {
    if (L)
        push_number_table(L, {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}});
}

void push_quaternion(lua_State* L, const Quaternion& value) {
    if (L)
        push_number_table(L, {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}});
}

void push_size(lua_State* L, const Size& value) {
    if (L)
        push_number_table(L, {{"width", value.width}, {"height", value.height}});
}

void push_rect(lua_State* L, const Rect& value) {
    if (L)
        push_number_table(
            L,
            {{"x", value.origin.x}, {"y", value.origin.y}, {"width", value.size.width}, {"height", value.size.height}});
}

void push_color3b(lua_State* L, const Color3B& value) {
    if (L)
        push_number_table(L, {{"r", value.r}, {"g", value.g}, {"b", value.b}});
}

void push_color4b(lua_State* L, const Color4B& value) {
    if (L)
        push_number_table(L, {{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}});
}

void push_color4f(lua_State* L, const Color4F& value) {
    if (L)
        push_number_table(L, {{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}});
}

void push_blend_func(lua_State* L, const BlendFunc& value) {
    if (L)
        push_number_table(L, {{"src", value.src}, {"dst", value.dst}});
}

void push_affine_transform(lua_State* L, const AffineTransform& value) {
    if (L)
        push_number_table(
            L, {{"a", value.a}, {"b", value.b}, {"c", value.c}, {"d", value.d}, {"tx", value.tx}, {"ty", value.ty}});
}

void push_mat4(lua_State* L, const Mat4& value) {
    if (!L)
        return;
    lua_createtable(L, kMat4Length, 0);
    for (int k = 0; k < kMat4Length; ++k) {
        // Pushed in m order at positions 1 to 16, the order read_mat4 reads them back.
        lua_pushnumber(L, value.m[k]);
        lua_rawseti(L, -2, k + 1);
    }
}

void push_point_array(lua_State* L, const Vec2* points, int count) {
    push_table_array(L, points, count, push_vec2);
}

void push_vec3_vector(lua_State* L, const std::vector<Vec3>& values) {
    // The vector's size goes through int, the element count push_table_array takes.
    push_table_array(L, values.data(), static_cast<int>(values.size()), push_vec3);
}
