#pragma once

// The shapes that most "gl" functions share, each a template over the GL entry point, so one
// row of the function table names the shape and the entry point and nothing is written twice.
//
//   direct<&glBlendFunc>          arguments are the entry point's parameters, in order; its
//                                 result (if any) is pushed: GL booleans as Lua booleans
//   query_one<&glGetProgramiv>    (object, parameter name) -> the one value GL writes
//   create_one<&glGenBuffers, N>  one new name; N number arguments whose values are not used
//   delete_one<&glDeleteBuffers>  (name)
//   uniform_vector<&glUniform2fv, 2, GLfloat>   (location, count, n, table)
//   uniform_matrix<&glUniformMatrix3fv, 3>      (location, transpose, n, table)
//   attrib_vector<&glVertexAttrib3fv, 3>        (index, n, table)

#include <tuple>
#include <utility>

#include "lua-host/binding/MethodBinding.h"
#include "manual/opengl/GlArguments.h"

namespace opengl_binding {

namespace detail {

template <auto Entry>
using EntryParts = cocos2d::binding::FunctionParts<decltype(entry_point<Entry>())>;

} // namespace detail

template <auto Entry>
int direct(lua_State* L) {
    using Parts = detail::EntryParts<Entry>;
    using Arguments = typename Parts::Arguments;
    constexpr int count = static_cast<int>(std::tuple_size_v<Arguments>);
    const char* name = cocos2d::binding::function_name(L);
    // Every argument is checked, and nothing may follow them, before the context is asked for
    // the entry point.
    auto call = [L, name](auto... values) {
        cocos2d::binding::ToluaArguments(L, name).end(count + 1);
        return checked_entry_point<Entry>(L)(values...);
    };
    return cocos2d::binding::call_with<GlRules, typename Parts::Result>(
        L, 1, name, call, static_cast<Arguments*>(nullptr), std::make_index_sequence<count>());
}

template <auto Entry>
int query_one(lua_State* L) {
    using Out = std::remove_pointer_t<std::tuple_element_t<2, typename detail::EntryParts<Entry>::Arguments>>;
    check_arguments(L, {Arg::Number, Arg::Number});
    auto entry = checked_entry_point<Entry>(L);
    Out value{};
    entry(GlValue<GLuint>::convert(L, 1), GlValue<GLuint>::convert(L, 2), &value);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

template <auto Entry, int UnusedArguments>
int create_one(lua_State* L) {
    constexpr Arg kinds[] = {Arg::Number};
    check_arguments(L, kinds, UnusedArguments);
    auto entry = checked_entry_point<Entry>(L);
    GLuint name = 0;
    entry(1, &name);
    lua_pushnumber(L, name);
    return 1;
}

template <auto Entry>
int delete_one(lua_State* L) {
    check_arguments(L, {Arg::Number});
    auto entry = checked_entry_point<Entry>(L);
    const GLuint name = GlValue<GLuint>::convert(L, 1);
    entry(1, &name);
    return 0;
}

template <auto Entry, int Size, class E>
int uniform_vector(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Table});
    const GLint count = GlValue<GLint>::convert(L, 2);
    const std::vector<E> values = counted_elements<E>(L, 3, 4, double(count) * Size);
    auto entry = checked_entry_point<Entry>(L);
    entry(GlValue<GLint>::convert(L, 1), count, values.data());
    return 0;
}

// The transpose flag: a number as a GL boolean, or (TransposeKind Boolean) a Lua boolean.
template <auto Entry, int Size, Arg TransposeKind = Arg::Number>
int uniform_matrix(lua_State* L) {
    check_arguments(L, {Arg::Number, TransposeKind, Arg::Number, Arg::Table});
    const GLboolean transpose = TransposeKind == Arg::Boolean ? GLboolean(lua_toboolean(L, 2) ? GL_TRUE : GL_FALSE)
                                                              : GlValue<GLboolean>::convert(L, 2);
    const std::vector<GLfloat> values = counted_elements<GLfloat>(L, 3, 4, Size * Size);
    auto entry = checked_entry_point<Entry>(L);
    entry(GlValue<GLint>::convert(L, 1), 1, transpose, values.data());
    return 0;
}

template <auto Entry, int Size>
int attrib_vector(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number, Arg::Table});
    const std::vector<GLfloat> values = counted_elements<GLfloat>(L, 2, 3, Size);
    auto entry = checked_entry_point<Entry>(L);
    entry(GlValue<GLuint>::convert(L, 1), values.data());
    return 0;
}

} // namespace opengl_binding
