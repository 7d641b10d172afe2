/*
 * Lua bindings for the GL calls that pass strings and tables to and from shader and program
 * objects. Each binding checks its argument kinds, gets the GL entry point through
 * checked_entry_point, converts its arguments with GlValue and pushes its results onto the Lua
 * stack. Logs and sources go through object_text, which first asks GL for a length and then fills
 * a buffer of that size. Active attributes and uniforms go through active_variable. gl_getUniform
 * first finds the active uniform whose location matches, then uses the shape table to know how
 * many values to read and whether they are floats or ints.
 */
#include "manual/opengl/GlProgramFunctions.h"

#include <cstring>
#include <string>
#include <vector>

#include <tolua++.h>

#include "lua-host/binding/ArgumentErrors.h"
#include "manual/opengl/GlArguments.h"

namespace opengl_binding {

namespace {

// Splits at spaces and commas; the character right after a separator is never itself one, so
// two adjacent separators leave a token that starts with the second.
std::vector<std::string> extension_tokens(const std::string& text) {
    // Each separator pushes the text from the last token start up to it, and i == size pushes the
    // final token. Example: "a b" pushes "a" at i = 1, then start becomes 2 and i jumps to 3, and
    // i == 3 pushes "b".
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size();) {
        if (i == text.size() || text[i] == ' ' || text[i] == ',') {
            tokens.push_back(text.substr(start, i - start));
            start = i + 1;
            // Steps over the separator and the character after it without testing that character.
            // When a separator is the last character, i passes the size and no final empty token
            // is pushed.
            i += 2;
        } else {
            ++i;
        }
    }
    return tokens;
}

// Leaves a new array table on top of the stack with the strings at keys 1 to n; the array part is
// sized in advance.
void push_string_table(lua_State* L, const std::vector<std::string>& strings) {
    lua_createtable(L, static_cast<int>(strings.size()), 0);
    for (std::size_t i = 0; i < strings.size(); ++i) {
        lua_pushlstring(L, strings[i].data(), strings[i].size());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

// A log or source: GL's length counts the terminating zero byte; the text ends at it.
template <auto GetParameter, GLenum LengthName, auto GetText>
int object_text(lua_State* L) {
    check_arguments(L, {Arg::Number});
    auto getParameter = checked_entry_point<GetParameter>(L);
    auto getText = checked_entry_point<GetText>(L);
    const GLuint object = GlValue<GLuint>::convert(L, 1);
    GLint length = 0;
    getParameter(object, LengthName, &length);
    // A length of zero or less, as for an object with no log, answers the empty string without
    // calling the text getter.
    if (length <= 0) {
        lua_pushstring(L, "");
        return 1;
    }
    // The buffer is one byte longer than GL's length and starts all zeros, so it stays terminated
    // even if GL writes fewer bytes than it reported.
    std::vector<GLchar> text(static_cast<std::size_t>(length) + 1, '\0');
    getText(object, length, nullptr, text.data());
    lua_pushlstring(L, text.data(), std::strlen(text.data()));
    return 1;
}

// The -1 defaults stay when the getter writes nothing into the record.
struct ActiveVariable {
    GLint size = -1;
    GLenum type = GLenum(-1);
    std::string name;
};

template <auto GetActive, GLenum MaxLengthName>
ActiveVariable active_variable(lua_State* L, GLuint program, GLuint index) {
    auto getActive = checked_entry_point<GetActive>(L);
    auto getProgramiv = checked_entry_point<&glGetProgramiv>(L);
    GLint maxLength = 0;
    getProgramiv(program, MaxLengthName, &maxLength);
    // A maximum length of zero or less is clamped to 0, so the buffer is a single zero byte and
    // the name comes out empty.
    std::vector<GLchar> name(static_cast<std::size_t>(maxLength > 0 ? maxLength : 0) + 1, '\0');
    ActiveVariable variable;
    getActive(program, index, maxLength > 0 ? maxLength : 0, nullptr, &variable.size, &variable.type, name.data());
    variable.name = name.data();
    return variable;
}

template <auto GetActive, GLenum MaxLengthName>
int push_active_variable(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number});
    const ActiveVariable variable =
        active_variable<GetActive, MaxLengthName>(L, GlValue<GLuint>::convert(L, 1), GlValue<GLuint>::convert(L, 2));
    lua_pushnumber(L, variable.size);
    lua_pushnumber(L, variable.type);
    lua_pushlstring(L, variable.name.data(), variable.name.size());
    return 3;
}

// Tells how a uniform type is read back: how many values it holds and whether they are floats or
// ints. A matrix counts all its elements, so GL_FLOAT_MAT3 holds 9.
struct UniformShape {
    GLenum type;
    int count;
    bool floats;
};

const UniformShape kUniformShapes[] = {
    {GL_FLOAT, 1, true},      {GL_FLOAT_VEC2, 2, true}, {GL_FLOAT_VEC3, 3, true},  {GL_FLOAT_VEC4, 4, true},
    {GL_FLOAT_MAT2, 4, true}, {GL_FLOAT_MAT3, 9, true}, {GL_FLOAT_MAT4, 16, true}, {GL_INT, 1, false},
    {GL_INT_VEC2, 2, false},  {GL_INT_VEC3, 3, false},  {GL_INT_VEC4, 4, false},
};

const UniformShape* uniform_shape(GLenum type) {
    for (const UniformShape& shape : kUniformShapes)
        if (shape.type == type)
            return &shape;
    // Types that are not in the table, such as samplers, give null, which gl_getUniform raises as
    // an error.
    return nullptr;
}

// The type of the active uniform at `location`: active uniforms are numbered apart from their
// locations, so the one whose location matches is looked for; -1 (no type) when none does.
GLenum uniform_type_at(lua_State* L, GLuint program, GLint location) {
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    // A negative location ends the loop before its first step, so the function answers -1.
    for (GLint i = 0; i < active && location >= 0; ++i) {
        const ActiveVariable variable =
            active_variable<&glGetActiveUniform, GL_ACTIVE_UNIFORM_MAX_LENGTH>(L, program, GLuint(i));
        // An array's name may end in "[0]"; its first element's location is the array's.
        if (glGetUniformLocation(program, variable.name.c_str()) == location)
            return variable.type;
    }
    return GLenum(-1);
}

} // namespace

int gl_getSupportedExtensions(lua_State* L) {
    check_no_arguments(L);
    require_gl_context(L);
    // glGetString may return null; null is read as empty text.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    push_string_table(L, extension_tokens(text ? text : ""));
    return 1;
}

int gl_shaderSource(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::String});
    auto shaderSource = checked_entry_point<&glShaderSource>(L);
    const GLchar* source = GlValue<const GLchar*>::convert(L, 2);
    // A null lengths array makes GL read the single source string up to its terminating zero.
    shaderSource(GlValue<GLuint>::convert(L, 1), 1, &source, nullptr);
    return 0;
}

int gl_getProgramInfoLog(lua_State* L) {
    return object_text<&glGetProgramiv, GL_INFO_LOG_LENGTH, &glGetProgramInfoLog>(L);
}

int gl_getShaderInfoLog(lua_State* L) {
    return object_text<&glGetShaderiv, GL_INFO_LOG_LENGTH, &glGetShaderInfoLog>(L);
}

int gl_getShaderSource(lua_State* L) {
    return object_text<&glGetShaderiv, GL_SHADER_SOURCE_LENGTH, &glGetShaderSource>(L);
}

int gl_getActiveAttrib(lua_State* L) {
    return push_active_variable<&glGetActiveAttrib, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH>(L);
}

int gl_getActiveUniform(lua_State* L) {
    return push_active_variable<&glGetActiveUniform, GL_ACTIVE_UNIFORM_MAX_LENGTH>(L);
}

int gl_getAttachedShaders(lua_State* L) {
    check_arguments(L, {Arg::Number});
    auto getAttachedShaders = checked_entry_point<&glGetAttachedShaders>(L);
    const GLuint program = GlValue<GLuint>::convert(L, 1);
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    // A negative count is clamped to zero, which gives an empty table.
    std::vector<GLuint> shaders(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    getAttachedShaders(program, static_cast<GLsizei>(shaders.size()), nullptr, shaders.data());
    push_number_table(L, shaders.data(), shaders.size());
    return 1;
}

int gl_getUniform(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number});
    // This only checks that the entry point is present. The function it returns is not used, and
    // GL is called directly below.
    checked_entry_point<&glGetUniformfv>(L);
    const GLuint program = GlValue<GLuint>::convert(L, 1);
    const GLint location = GlValue<GLint>::convert(L, 2);
    const UniformShape* shape = uniform_shape(uniform_type_at(L, program, location));
    if (!shape) {
        tolua_Error error{};
        tolua_error(L, "#ferror in function 'glGetUniformfv'.", &error);
        return 0;
    }
    if (shape->floats) {
        // 16 floats cover the largest shape, GL_FLOAT_MAT4, and 4 ints cover GL_INT_VEC4. Only
        // shape->count of them are pushed, for example 3 for GL_FLOAT_VEC3.
        GLfloat values[16] = {};
        glGetUniformfv(program, location, values);
        push_number_table(L, values, static_cast<std::size_t>(shape->count));
    } else {
        GLint values[4] = {};
        glGetUniformiv(program, location, values);
        push_number_table(L, values, static_cast<std::size_t>(shape->count));
    }
    return 1;
}

} // namespace opengl_binding
