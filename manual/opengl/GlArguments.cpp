/*
 * Shared helpers for the "gl" bindings: named-closure registration, ordered argument-kind checks,
 * tolua++-style argument errors, element-count bounds, typed reads of counted tables, context and
 * entry-point guards, and byte sizes of pixel rectangles from the current pixel store state. Every
 * raise goes through tolua_error or luaL_error, which do not return, so code after a failed check
 * never runs. counted_elements orders its steps as bound check, then minimum-count check, then
 * allocation, then reading, so no memory is reserved for a rejected count.
 */
#include "manual/opengl/GlArguments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <lauxlib.h>
#include <tolua++.h>

#include "engine/renderer/GLStateCache.h"
#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/ToluaArguments.h"

using cocos2d::binding::function_name;
using cocos2d::binding::ToluaArguments;

namespace opengl_binding {

void add_named_functions(lua_State* L, const NamedRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // For each row the key is pushed, then the closure with errorName as its single upvalue;
        // this leaves the target table at -3 for lua_rawset, which also bypasses any metamethods
        // on that table.
        lua_pushstring(L, rows[i].luaName);
        lua_pushstring(L, rows[i].errorName);
        lua_pushcclosure(L, rows[i].function.get(), 1);
        lua_rawset(L, -3);
    }
}

void check_arguments(lua_State* L, const Arg* kinds, int count) {
    ToluaArguments checks(L, function_name(L));
    for (int i = 0; i < count; ++i) {
        // Lua positions are 1-based: kinds[0] describes argument 1.
        const int index = i + 1;
        switch (kinds[i]) {
        case Arg::Number:
            checks.number(index);
            break;
        case Arg::String:
            checks.string(index);
            break;
        case Arg::Boolean:
            checks.boolean(index);
            break;
        case Arg::Table:
            checks.table(index);
            break;
        }
    }
    // end(count + 1) refuses anything after the checked positions, so with count 0
    // (check_no_arguments) any argument at all is an error.
    checks.end(count + 1);
}

void check_no_arguments(lua_State* L) {
    check_arguments(L, nullptr, 0);
}

int raise_argument_error(lua_State* L, int index, const char* expected) {
    // Lua is built as C++: the message's storage is released as the error unwinds.
    const std::string message = std::string("#ferror in function '") + function_name(L) + "'.";
    tolua_Error error{};
    error.index = index;
    error.array = 0;
    error.type = expected;
    // The leading "#f" makes tolua_error build its report from `error`'s index and expected type;
    // the call raises, so the return below exists only for callers that write return
    // raise_argument_error(...).
    tolua_error(L, message.c_str(), &error);
    return 0;
}

void check_count_bound(lua_State* L, int index, double count, std::size_t bytesPerElement) {
    const std::uint64_t limit = counted_call_limit(bytesPerElement);
    // The negated comparison also rejects NaN, since every comparison with NaN is false.
    if (!(count >= 0 && count <= double(limit)))
        raise_argument_error(L, index, ("count of 0 to " + std::to_string(limit)).c_str());
}

namespace {

// The entry points beyond OpenGL 2.0 (which every window's context has, see GLViewImpl), with
// the version (as libepoxy numbers them) or extension that brings each.
struct LaterEntry {
    const void* entry;
    int version;
    const char* extension;
};

// Any entry point not listed here is taken as present in every context.
const LaterEntry kLaterEntries[] = {
    {&glBindFramebuffer, 30, "GL_ARB_framebuffer_object"},
    {&glBindRenderbuffer, 30, "GL_ARB_framebuffer_object"},
    {&glCheckFramebufferStatus, 30, "GL_ARB_framebuffer_object"},
    {&glDeleteFramebuffers, 30, "GL_ARB_framebuffer_object"},
    {&glDeleteRenderbuffers, 30, "GL_ARB_framebuffer_object"},
    {&glFramebufferRenderbuffer, 30, "GL_ARB_framebuffer_object"},
    {&glFramebufferTexture2D, 30, "GL_ARB_framebuffer_object"},
    {&glGenFramebuffers, 30, "GL_ARB_framebuffer_object"},
    {&glGenRenderbuffers, 30, "GL_ARB_framebuffer_object"},
    {&glGenerateMipmap, 30, "GL_ARB_framebuffer_object"},
    {&glIsFramebuffer, 30, "GL_ARB_framebuffer_object"},
    {&glIsRenderbuffer, 30, "GL_ARB_framebuffer_object"},
    {&glRenderbufferStorage, 30, "GL_ARB_framebuffer_object"},
    {&glClearDepthf, 41, "GL_ARB_ES2_compatibility"},
    {&glDepthRangef, 41, "GL_ARB_ES2_compatibility"},
    {&glReleaseShaderCompiler, 41, "GL_ARB_ES2_compatibility"},
};

// Matches by the address of libepoxy's variable; for example, glGenerateMipmap on a context that
// epoxy reports as 21, without GL_ARB_framebuffer_object, is refused.
bool context_has(const void* entry) {
    for (const LaterEntry& later : kLaterEntries)
        if (later.entry == entry)
            return epoxy_gl_version() >= later.version || epoxy_has_gl_extension(later.extension);
    return true;
}

int raise_without_context(lua_State* L) {
    return luaL_error(L, "%s: not available without its GL context", function_name(L));
}

} // namespace

void require_gl_context(lua_State* L) {
    if (!cocos2d::GL::isContextCurrent())
        raise_without_context(L);
}

void require_entry_point(lua_State* L, const void* entry) {
    // The context check comes first because the version and extension queries in context_has ask
    // the current context.
    require_gl_context(L);
    if (!context_has(entry))
        raise_without_context(L);
}

namespace {

template <class E>
E element_from(double number) {
    // GLfloat is rounded and GLint truncated; the other unsigned types keep low bits, so 257 read
    // as a GLubyte becomes 1.
    if constexpr (std::is_same_v<E, GLfloat>)
        return lua_conversion::round_to_float(number);
    else if constexpr (std::is_same_v<E, GLint>)
        return lua_conversion::truncate_to_int32(number);
    else
        return static_cast<E>(lua_conversion::truncated_low_bits(number));
}

} // namespace

template <class E>
std::vector<E> counted_elements(lua_State* L, int countIndex, int tableIndex, double least) {
    // A fraction of an element is dropped, as GL's other sizes are truncated.
    const double count = std::trunc(lua_tonumber(L, countIndex));
    check_count_bound(L, countIndex, count, sizeof(E));
    // least is what the GL call will read; for example, uniform_vector with count 2 and Size 3
    // passes 6, so n = 5 is refused.
    if (!(count >= least))
        raise_argument_error(L, countIndex, "count covering what GL reads");
    std::vector<E> elements;
    if (!allocate_bounded(&elements, static_cast<std::uint64_t>(count)))
        raise_argument_error(L, countIndex, "count of elements that memory can hold");
    read_numbers(L, tableIndex, &elements, element_from<E>);
    return elements;
}

// The template is defined only in this file, so only these five element types can be used
// elsewhere.
template std::vector<GLfloat> counted_elements<GLfloat>(lua_State*, int, int, double);
template std::vector<GLint> counted_elements<GLint>(lua_State*, int, int, double);
template std::vector<GLubyte> counted_elements<GLubyte>(lua_State*, int, int, double);
template std::vector<GLushort> counted_elements<GLushort>(lua_State*, int, int, double);
template std::vector<GLuint> counted_elements<GLuint>(lua_State*, int, int, double);

namespace {

int components_of(GLenum format) {
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_DEPTH_COMPONENT:
    case GL_STENCIL_INDEX:
        return 1;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
    case GL_DEPTH_STENCIL:
        return 2;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        // Returning 0 for an unlisted format makes pixel_rectangle_bytes report the size as not
        // known.
        return 0;
    }
}

// Bytes of one component, or negative for a packed type: minus the bytes of a whole pixel.
int component_bytes(GLenum type) {
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return 1;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
        return 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        return 4;
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
        return -2;
    case GL_UNSIGNED_INT_24_8:
        return -4;
    default:
        return 0;
    }
}

GLint store_value(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    // A negative store value is clamped to 0 so that it cannot shrink the computed size.
    return value > 0 ? value : 0;
}

} // namespace

// Example: 3x2 GL_RGB GL_UNSIGNED_BYTE with alignment 4 and no row length or skips gives
// pixelBytes 3 and stride 12, so (2-1)*12 + 3*3 = 21 bytes. For a packed type the format only has
// to be known; its component count is not used.
std::size_t pixel_rectangle_bytes(GLsizei width, GLsizei height, GLenum format, GLenum type, bool pack, bool* known) {
    const int components = components_of(format);
    const int bytes = component_bytes(type);
    *known = components > 0 && bytes != 0;
    if (!*known || width <= 0 || height <= 0)
        return 0;
    const std::uint64_t pixelBytes = bytes > 0 ? std::uint64_t(components) * bytes : std::uint64_t(-bytes);
    // Alignment is forced to at least 1 so that the stride rounding never divides by zero.
    const std::uint64_t alignment = std::max<GLint>(1, store_value(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT));
    const GLint rowLength = store_value(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH);
    const std::uint64_t skipPixels = store_value(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS);
    const std::uint64_t skipRows = store_value(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS);
    // A row length of 0 means each row is exactly `width` pixels wide.
    const std::uint64_t rowPixels = rowLength > 0 ? std::uint64_t(rowLength) : std::uint64_t(width);
    const std::uint64_t stride = (rowPixels * pixelBytes + alignment - 1) / alignment * alignment;
    // The last row ends after its own pixels, not after the padding of a full stride.
    return static_cast<std::size_t>((skipRows + std::uint64_t(height) - 1) * stride +
                                    (skipPixels + std::uint64_t(width)) * pixelBytes);
}

} // namespace opengl_binding
