#pragma once

// What every "gl" function shares: tolua++'s argument checks with the function's "#ferror"
// report, the numbers converted the way GL takes them, counted data tables read into arrays of
// a bounded count, and the GL entry points called only where the current context has them.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <epoxy/gl.h>
#include <lua.h>

#include "lua-host/binding/FunctionRows.h"
#include "lua-host/binding/ToluaArguments.h"
#include "lua-host/binding/ValueTraits.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "manual/CountedTable.h"

namespace opengl_binding {

// A function whose errors name `errorName` ("glClear" for gl.clear): the name goes in as the
// function's upvalue 1, where the binding kit's function_name finds it.
struct NamedRow {
    const char* luaName;
    const char* errorName;
    cocos2d::binding::Function function;
};

// Raw-sets the rows into the table on top of the stack.
void add_named_functions(lua_State* L, const NamedRow* rows, std::size_t count);
template <std::size_t N>
void add_named_functions(lua_State* L, const NamedRow (&rows)[N]) {
    add_named_functions(L, rows, N);
}

enum class Arg { Number, String, Boolean, Table };

// Checks positions 1..count against `kinds` in order, then that nothing follows; the first failure
// raises "#ferror in function '<name>'." through tolua_error.
void check_arguments(lua_State* L, const Arg* kinds, int count);
template <std::size_t N>
void check_arguments(lua_State* L, const Arg (&kinds)[N]) {
    check_arguments(L, kinds, static_cast<int>(N));
}
void check_no_arguments(lua_State* L);

// The same report for argument `index`, with `expected` as what the function wanted there.
int raise_argument_error(lua_State* L, int index, const char* expected);

// Raises the report for argument `index` unless `count` lies between 0 and what one call may read
// of elements costing `bytesPerElement` each (counted_call_limit): checked before any element is
// read or reserved.
void check_count_bound(lua_State* L, int index, double count, std::size_t bytesPerElement);

// The "gl" functions' rows of the binding kit: numbers as GL's parameters take them (truncated
// toward zero and reduced to the parameter's width, a negative number wrapping for an unsigned
// parameter; floats rounded to 32 bits; GL booleans as the low 8 bits), strings up to their first
// zero byte (nil as the empty string). `kind` is what tolua++ checks; `convert` reads a value
// already checked; results are numbers, GL booleans Lua booleans.
struct GlRules {};

template <class T>
using GlValue = cocos2d::binding::Value<T, GlRules>;

// What the rows share: `read` checks the argument, then converts it.
template <class T, Arg Kind, T (*Convert)(lua_State*, int)>
struct GlRow : cocos2d::binding::PlainValue<T> {
    static constexpr Arg kind = Kind;
    static T convert(lua_State* L, int index) { return Convert(L, index); }
    static T read(lua_State* L, int index, const char* name);
    static void push(lua_State* L, T value) {
        if constexpr (std::is_same_v<T, GLboolean>)
            lua_pushboolean(L, value != 0);
        else
            lua_pushnumber(L, static_cast<lua_Number>(value));
    }
};

inline GLuint to_gl_uint(lua_State* L, int i) {
    return lua_conversion::truncate_to_uint32(lua_tonumber(L, i));
}
inline GLint to_gl_int(lua_State* L, int i) {
    return lua_conversion::truncate_to_int32(lua_tonumber(L, i));
}
inline GLfloat to_gl_float(lua_State* L, int i) {
    return lua_conversion::round_to_float(lua_tonumber(L, i));
}
inline GLboolean to_gl_boolean(lua_State* L, int i) {
    return lua_conversion::truncate_to_uint8(lua_tonumber(L, i));
}
inline const GLchar* to_gl_text(lua_State* L, int i) {
    const char* text = lua_tostring(L, i);
    return text ? text : "";
}

} // namespace opengl_binding

namespace cocos2d::binding {

template <>
struct Value<GLuint, opengl_binding::GlRules>
    : opengl_binding::GlRow<GLuint, opengl_binding::Arg::Number, opengl_binding::to_gl_uint> {};
template <>
struct Value<GLint, opengl_binding::GlRules>
    : opengl_binding::GlRow<GLint, opengl_binding::Arg::Number, opengl_binding::to_gl_int> {};
template <>
struct Value<GLfloat, opengl_binding::GlRules>
    : opengl_binding::GlRow<GLfloat, opengl_binding::Arg::Number, opengl_binding::to_gl_float> {};
template <>
struct Value<GLboolean, opengl_binding::GlRules>
    : opengl_binding::GlRow<GLboolean, opengl_binding::Arg::Number, opengl_binding::to_gl_boolean> {};
template <>
struct Value<const GLchar*, opengl_binding::GlRules>
    : opengl_binding::GlRow<const GLchar*, opengl_binding::Arg::String, opengl_binding::to_gl_text> {};

} // namespace cocos2d::binding

namespace opengl_binding {

template <class T, Arg Kind, T (*Convert)(lua_State*, int)>
T GlRow<T, Kind, Convert>::read(lua_State* L, int index, const char* name) {
    cocos2d::binding::ToluaArguments checks(L, name);
    if constexpr (Kind == Arg::String)
        checks.string(index);
    else
        checks.number(index);
    return Convert(L, index);
}

// The function behind `Entry`: the function pointer libepoxy holds in the variable that `Entry`
// points to (its macros make &glActiveTexture that variable), or one of the engine's functions.
template <auto Entry>
auto entry_point() {
    if constexpr (std::is_function_v<std::remove_pointer_t<decltype(Entry)>>)
        return Entry;
    else
        return *Entry;
}

// Raises "<name>: not available without its GL context" when no GL context is current, or the
// current one lacks the entry point (`entry`: its libepoxy variable). Calling it then would end
// the process.
void require_entry_point(lua_State* L, const void* entry);
// The same for GL 1.1 functions called directly.
void require_gl_context(lua_State* L);

template <auto Entry>
auto checked_entry_point(lua_State* L) {
    // The engine's own functions work without a context.
    if constexpr (!std::is_function_v<std::remove_pointer_t<decltype(Entry)>>)
        require_entry_point(L, Entry);
    return entry_point<Entry>();
}

// A data table's elements 1..n as E, whatever the table's length (missing or non-numeric elements
// as 0). n, at `countIndex` and truncated, must lie between `least` (what the GL call reads, so
// the array is never shorter) and counted_call_limit(sizeof(E)); otherwise the function's error is raised
// before anything is allocated.
template <class E>
std::vector<E> counted_elements(lua_State* L, int countIndex, int tableIndex, double least);

// Bytes that GL reads (unpack) or writes (pack) for a width x height rectangle of format and type,
// with the current pixel store settings; 0 with `known` false for a format or type not listed.
std::size_t pixel_rectangle_bytes(GLsizei width, GLsizei height, GLenum format, GLenum type, bool pack, bool* known);

// Pushes a new table holding `values` at 1..n as numbers.
template <class E>
void push_number_table(lua_State* L, const E* values, std::size_t count) {
    lua_createtable(L, static_cast<int>(count), 0);
    for (std::size_t i = 0; i < count; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(values[i]));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

} // namespace opengl_binding
