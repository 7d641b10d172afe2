#include "manual/opengl/GlDataFunctions.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "manual/opengl/GlArguments.h"

namespace opengl_binding {

namespace {

// Reads and writes of pixels are refused beyond this many bytes: a script's width and height
// must not make the binding reserve gigabytes.
constexpr std::size_t kMaxPixelBytes = std::size_t(256) << 20;

// The bytes GL moves for the rectangle; raises the function's error for a format or type it does
// not know, or a rectangle beyond the limit.
std::size_t rectangle_bytes(lua_State* L, int widthIndex, GLenum format, GLenum type, bool pack) {
    bool known = false;
    const std::size_t bytes = pixel_rectangle_bytes(
        GlValue<GLint>::convert(L, widthIndex), GlValue<GLint>::convert(L, widthIndex + 1), format, type, pack, &known);
    if (!known || bytes > kMaxPixelBytes)
        raise_argument_error(L, widthIndex, "rectangle of a known format and type");
    return bytes;
}

template <int Numbers>
void check_counted_upload(lua_State* L) {
    Arg kinds[Numbers + 2] = {};
    for (Arg& kind : kinds)
        kind = Arg::Number;
    kinds[Numbers + 1] = Arg::Table;
    check_arguments(L, kinds, Numbers + 2);
}

// A compressed image: GL reads `image size` bytes, so the data must hold at least as many.
template <auto Entry, int Numbers>
int compressed_upload(lua_State* L) {
    check_counted_upload<Numbers>(L);
    const GLsizei imageSize = GlValue<GLint>::convert(L, Numbers);
    if (imageSize < 0)
        raise_argument_error(L, Numbers, "image size of 0 or more");
    const std::vector<GLubyte> data = counted_elements<GLubyte>(L, Numbers + 1, Numbers + 2, imageSize);
    auto entry = checked_entry_point<Entry>(L);
    if constexpr (Numbers == 7)
        entry(GlValue<GLuint>::convert(L, 1), GlValue<GLint>::convert(L, 2), GlValue<GLuint>::convert(L, 3),
              GlValue<GLint>::convert(L, 4), GlValue<GLint>::convert(L, 5), GlValue<GLint>::convert(L, 6), imageSize,
              data.data());
    else
        entry(GlValue<GLuint>::convert(L, 1), GlValue<GLint>::convert(L, 2), GlValue<GLint>::convert(L, 3),
              GlValue<GLint>::convert(L, 4), GlValue<GLint>::convert(L, 5), GlValue<GLint>::convert(L, 6),
              GlValue<GLuint>::convert(L, 7), imageSize, data.data());
    return 0;
}

GLint bound_buffer(GLenum binding) {
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return name;
}

template <class E>
void draw_indices(lua_State* L, GLenum mode, GLsizei count, GLenum type) {
    const std::vector<E> indices = counted_elements<E>(L, 4, 5, count);
    require_gl_context(L);
    glDrawElements(mode, count, type, indices.data());
}

} // namespace

int gl_bufferData(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number, Arg::Table, Arg::Number});
    const std::vector<GLfloat> data = counted_elements<GLfloat>(L, 2, 3, 0);
    auto bufferData = checked_entry_point<&glBufferData>(L);
    bufferData(GlValue<GLuint>::convert(L, 1), GLsizeiptr(data.size() * sizeof(GLfloat)), data.data(),
               GlValue<GLuint>::convert(L, 4));
    return 0;
}

int gl_bufferSubData(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Table});
    const std::vector<GLfloat> data = counted_elements<GLfloat>(L, 3, 4, 0);
    auto bufferSubData = checked_entry_point<&glBufferSubData>(L);
    // The offset counts floats.
    const GLintptr offset = GLintptr(GlValue<GLint>::convert(L, 2)) * GLintptr(sizeof(GLfloat));
    bufferSubData(GlValue<GLuint>::convert(L, 1), offset, GLsizeiptr(data.size() * sizeof(GLfloat)), data.data());
    return 0;
}

int gl_compressedTexImage2D(lua_State* L) {
    return compressed_upload<&glCompressedTexImage2D, 7>(L);
}

int gl_compressedTexSubImage2D(lua_State* L) {
    return compressed_upload<&glCompressedTexSubImage2D, 8>(L);
}

// (target, level, internal format, width, height, border, format, type, n, table). With n = 0 GL
// gets no pixels (the texture's storage is made undefined); otherwise the data must cover the
// whole rectangle.
int gl_texImage2D(lua_State* L) {
    check_counted_upload<8>(L);
    // The bytes it reads depend on GL's pixel store settings.
    require_gl_context(L);
    const GLenum format = GlValue<GLuint>::convert(L, 7);
    const GLenum type = GlValue<GLuint>::convert(L, 8);
    const bool empty = std::trunc(lua_tonumber(L, 9)) == 0;
    const double least = empty ? 0.0 : double(rectangle_bytes(L, 4, format, type, false));
    const std::vector<GLubyte> data = counted_elements<GLubyte>(L, 9, 10, least);
    glTexImage2D(GlValue<GLuint>::convert(L, 1), GlValue<GLint>::convert(L, 2), GlValue<GLint>::convert(L, 3),
                 GlValue<GLint>::convert(L, 4), GlValue<GLint>::convert(L, 5), GlValue<GLint>::convert(L, 6), format,
                 type, empty ? nullptr : data.data());
    return 0;
}

// (target, level, x offset, y offset, width, height, format, type, byte length): uploads that many
// zero bytes and answers them as a table; with a data table after the count, uploads its bytes.
int gl_texSubImage2D(lua_State* L) {
    const bool withData = lua_gettop(L) >= 10;
    if (withData)
        check_counted_upload<8>(L);
    else
        check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Number,
                            Arg::Number, Arg::Number});
    require_gl_context(L);
    const GLenum format = GlValue<GLuint>::convert(L, 7);
    const GLenum type = GlValue<GLuint>::convert(L, 8);
    const std::size_t needed = rectangle_bytes(L, 5, format, type, false);
    std::vector<GLubyte> data;
    if (withData) {
        data = counted_elements<GLubyte>(L, 9, 10, double(needed));
    } else {
        const double length = lua_tonumber(L, 9);
        if (!(length >= double(needed) && length <= double(kMaxPixelBytes)))
            raise_argument_error(L, 9, "byte length covering the rectangle");
        data.assign(static_cast<std::size_t>(length), 0);
    }
    glTexSubImage2D(GlValue<GLuint>::convert(L, 1), GlValue<GLint>::convert(L, 2), GlValue<GLint>::convert(L, 3),
                    GlValue<GLint>::convert(L, 4), GlValue<GLint>::convert(L, 5), GlValue<GLint>::convert(L, 6), format,
                    type, data.data());
    if (withData)
        return 0;
    push_number_table(L, data.data(), data.size());
    return 1;
}

// (mode, count, type, n [, table]). With n = 0 the indices come from the bound element buffer.
int gl_drawElements(lua_State* L) {
    const bool withTable = !lua_isnoneornil(L, 5);
    if (withTable)
        check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Table});
    else
        check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Number});
    const GLenum mode = GlValue<GLuint>::convert(L, 1);
    const GLsizei count = GlValue<GLint>::convert(L, 2);
    const GLenum type = GlValue<GLuint>::convert(L, 3);
    if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT)
        return 0;
    if (std::trunc(lua_tonumber(L, 4)) == 0) {
        require_gl_context(L);
        // Without a bound element buffer the null pointer would be read as memory of ours.
        if (bound_buffer(GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0)
            raise_argument_error(L, 4, "count of indices (no element array buffer is bound)");
        glDrawElements(mode, count, type, nullptr);
        return 0;
    }
    if (!withTable)
        raise_argument_error(L, 5, "table");
    if (type == GL_UNSIGNED_BYTE)
        draw_indices<GLubyte>(L, mode, count, type);
    else if (type == GL_UNSIGNED_SHORT)
        draw_indices<GLushort>(L, mode, count, type);
    else
        draw_indices<GLuint>(L, mode, count, type);
    return 0;
}

// (x, y, width, height, format, type, length): a table of `length` bytes; the length must cover
// what GL writes for the rectangle.
int gl_readPixels(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::Number});
    require_gl_context(L);
    const GLenum format = GlValue<GLuint>::convert(L, 5);
    const GLenum type = GlValue<GLuint>::convert(L, 6);
    const std::size_t needed = rectangle_bytes(L, 3, format, type, true);
    const double length = lua_tonumber(L, 7);
    if (!(length >= double(needed) && length <= double(kMaxPixelBytes) &&
          length == static_cast<double>(static_cast<std::int64_t>(length))))
        raise_argument_error(L, 7, "length covering the rectangle");
    std::vector<GLubyte> pixels(static_cast<std::size_t>(length), 0);
    if (needed > 0)
        glReadPixels(GlValue<GLint>::convert(L, 1), GlValue<GLint>::convert(L, 2), GlValue<GLint>::convert(L, 3),
                     GlValue<GLint>::convert(L, 4), format, type, pixels.data());
    push_number_table(L, pixels.data(), pixels.size());
    return 1;
}

// (index, size, type, normalised (Lua boolean), stride, byte offset into the bound array buffer).
int gl_vertexAttribPointer(lua_State* L) {
    check_arguments(L, {Arg::Number, Arg::Number, Arg::Number, Arg::Boolean, Arg::Number, Arg::Number});
    auto vertexAttribPointer = checked_entry_point<&glVertexAttribPointer>(L);
    // Without a bound array buffer the offset would be a pointer into our memory.
    if (bound_buffer(GL_ARRAY_BUFFER_BINDING) == 0)
        raise_argument_error(L, 6, "offset into a bound array buffer");
    const auto offset = static_cast<std::uintptr_t>(lua_conversion::truncated_low_bits(lua_tonumber(L, 6)));
    vertexAttribPointer(GlValue<GLuint>::convert(L, 1), GlValue<GLint>::convert(L, 2), GlValue<GLuint>::convert(L, 3),
                        lua_toboolean(L, 4) ? GL_TRUE : GL_FALSE, GlValue<GLint>::convert(L, 5),
                        reinterpret_cast<const void*>(offset));
    return 0;
}

} // namespace opengl_binding
