/*
 * Adds Lua methods to cc.GLProgram and cc.GLProgramState. They create a program from two shader
 * files and look up uniforms and vertex attributes as record tables. They also set float uniforms
 * by location from loose arguments, set integer and matrix uniform arrays from a table, and point
 * a vertex attribute at an offset. Each function reads its receiver first and then its arguments,
 * and a failed read returns no results. The methods ending in self_result hand the receiver back
 * as their one result.
 */
#include "manual/core/DrawingExtensions.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/RendererRecordConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "manual/CountedTable.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

constexpr CountText kCreateCount{"%s", "\n"};
constexpr CountText kGetUniformCount{"%s:getUniform has", " \n"};
constexpr CountText kUniformF32Count{" %s has", "\n"};

// The receiver again as the one result.
int self_result(lua_State* L) {
    // Dropping everything above index 1 leaves only the receiver, which becomes the single
    // returned value.
    lua_settop(L, 1);
    return 1;
}

// cc.GLProgram:create(vertex file, fragment file): the program even when a shader does not
// compile (scripts go on with it; the engine logs the failure).
int create(lua_State* L) {
    // The file names are at indexes 2 and 3 because index 1 holds the class table the call was
    // made on.
    const std::string vertex = argument<std::string>(L, 2);
    const std::string fragment = argument<std::string>(L, 3);
    // With nothrow new, a failed allocation returns no result (nil to the script) instead of
    // throwing through Lua's C frames.
    auto* program = new (std::nothrow) GLProgram();
    if (!program)
        return 0;
    // The program joins the autorelease pool before init is tried, so a failed init still leaves
    // it with the same ownership as a good one.
    program->autorelease();
    if (!program->initWithFilenames(vertex, fragment))
        log("GLProgram: \"%s\" and \"%s\" give no usable program", vertex.c_str(), fragment.c_str());
    push_value(L, program);
    return 1;
}

int getProgram(lua_State* L) {
    push_value(L, receiver<GLProgram>(L)->getProgram());
    return 1;
}

// program:getUniform(name) / program:getVertexAttrib(name): the record table, or nil.
template <class Record, Record* (GLProgram::*Find)(const std::string&), void (*Push)(lua_State*, const Record&)>
int find_record(lua_State* L) {
    GLProgram* program = receiver<GLProgram>(L);
    std::string name;
    // A name that cannot be read as a string ends the call with no result.
    if (!read_std_string(L, 2, &name, function_name(L)))
        return 0;
    // Find returns a pointer into the program's own records, or null for an unknown name, which
    // becomes nil.
    if (const Record* record = (program->*Find)(name))
        Push(L, *record);
    else
        lua_pushnil(L);
    return 1;
}

// program:setUniformLocationF32(location, f1 [, f2 [, f3 [, f4]]])
int setUniformLocationF32(lua_State* L) {
    GLProgram* program = receiver<GLProgram>(L);
    int location = 0;
    if (!read_int32(L, 2, &location, function_name(L)))
        return 0;
    float f[4] = {};
    // The location is one of the arguments, so count is the number of floats. With the row's
    // 2-to-5 argument range that is 1 to 4, which fits f.
    const int count = argument_count(L) - 1;
    for (int i = 0; i < count; ++i)
        f[i] = plain_argument<float>(L, 3 + i);
    switch (count) {
    case 1:
        program->setUniformLocationWith1f(location, f[0]);
        break;
    case 2:
        program->setUniformLocationWith2f(location, f[0], f[1]);
        break;
    case 3:
        program->setUniformLocationWith3f(location, f[0], f[1], f[2]);
        break;
    // This branch handles four floats.
    default:
        program->setUniformLocationWith4f(location, f[0], f[1], f[2], f[3]);
        break;
    }
    return 0;
}

// program:setUniformLocationWith<k><i|Matrix f>v(location, values, n): k x n values from the
// table (nil as 0), as integers (truncated) or floats.
template <class T, T (*Convert)(double), int K, void (GLProgram::*Set)(int, const T*, unsigned int),
          const char* ArrayName>
int uniform_array(lua_State* L) {
    GLProgram* program = receiver<GLProgram>(L);
    // The error texts name the method as lua_cocos2dx_GLProgram_ followed by the called method's
    // name.
    const std::string member = std::string("lua_cocos2dx_GLProgram_") + method_name(function_name(L));
    int location = 0;
    std::uint32_t count = 0;
    // The location is at index 2 and the element count at index 4; the table at index 3 is read
    // only after the buffer exists.
    if (!read_int32(L, 2, &location, function_name(L)) || !read_uint32(L, 4, &count, function_name(L)))
        return raise_text(L, ("Parse params error in the " + member).c_str());
    // The product is taken in 64 bits so it cannot wrap. For example, K 16 and count 4294967295
    // give 68719476720, which the bound then refuses.
    const std::uint64_t total = std::uint64_t(K) * count;
    std::vector<T> values;
    // A count past what one call may read is refused like an allocation that failed.
    if (!allocate_bounded(&values, total))
        return raise_text(L, (std::string("Allocate ") + ArrayName + " in the " + member + " failed!").c_str());
    // When argument 3 is no table, nothing is read into values, but the uniform is still set with
    // count elements.
    if (lua_istable(L, 3))
        read_numbers(L, 3, &values, Convert);
    (program->*Set)(location, values.data(), count);
    return self_result(L);
}

constexpr char kIntArray[] = "intArray";
constexpr char kMatrixArray[] = "matrixArry";

// Integer arrays convert each number with truncate_to_int32 and take three script arguments:
// location, table and count.
template <int K, void (GLProgram::*Set)(int, const int*, unsigned int)>
constexpr Function int_uniform_array =
    counted<3, uniform_array<int, lua_conversion::truncate_to_int32, K, Set, kIntArray>, kCountB>;

// Matrix arrays round each number to float; K is 4, 9 or 16 for 2x2, 3x3 and 4x4 matrices.
template <int K, void (GLProgram::*Set)(int, const float*, unsigned int)>
constexpr Function matrix_uniform_array =
    counted<3, uniform_array<float, lua_conversion::round_to_float, K, Set, kMatrixArray>, kCountB>;

// state:setVertexAttribPointer(name, size, type, normalized, stride, offset)
int setVertexAttribPointer(lua_State* L) {
    GLProgramState* state = receiver<GLProgramState>(L);
    const char* name = function_name(L);
    std::string attribute;
    int size = 0;
    std::uint32_t type = 0;
    bool normalized = false;
    int stride = 0;
    long offset = 0;
    // The six arguments are read in order, and the first one that fails ends the call with no
    // result.
    if (!read_std_string(L, 2, &attribute, name) || !read_int32(L, 3, &size, name) || !read_uint32(L, 4, &type, name) ||
        !read_bool(L, 5, &normalized, name) || !read_int32(L, 6, &stride, name) || !read_long(L, 7, &offset, name))
        return 0;
    // The offset read as a long is passed through intptr_t because the setter takes it as a
    // pointer value.
    state->setVertexAttribPointer(attribute, size, type, normalized, stride,
                                  reinterpret_cast<const void*>(static_cast<std::intptr_t>(offset)));
    return self_result(L);
}

const FunctionRow programRows[] = {
    {"create", counted<2, create, kCreateCount>},
    {"getProgram", counted<0, getProgram>},
    {"getUniform", counted<1, find_record<Uniform, &GLProgram::getUniform, push_uniform>, kGetUniformCount>},
    {"getVertexAttrib",
     counted<1, find_record<VertexAttrib, &GLProgram::getVertexAttrib, push_vertex_attrib>, kCountB>},
    {"setUniformLocationF32", counted_between<2, 5, setUniformLocationF32, kUniformF32Count>},
    {"setUniformLocationWith2iv", int_uniform_array<2, &GLProgram::setUniformLocationWith2iv>},
    {"setUniformLocationWith3iv", int_uniform_array<3, &GLProgram::setUniformLocationWith3iv>},
    {"setUniformLocationWith4iv", int_uniform_array<4, &GLProgram::setUniformLocationWith4iv>},
    {"setUniformLocationWithMatrix2fv", matrix_uniform_array<4, &GLProgram::setUniformLocationWithMatrix2fv>},
    {"setUniformLocationWithMatrix3fv", matrix_uniform_array<9, &GLProgram::setUniformLocationWithMatrix3fv>},
    {"setUniformLocationWithMatrix4fv", matrix_uniform_array<16, &GLProgram::setUniformLocationWithMatrix4fv>},
};

const FunctionRow programStateRows[] = {
    {"setVertexAttribPointer", counted<6, setVertexAttribPointer, kCountB>},
};

} // namespace

void extend_GLProgram(lua_State* L) {
    extend_class(L, "cc.GLProgram", programRows);
}

void extend_GLProgramState(lua_State* L) {
    extend_class(L, "cc.GLProgramState", programStateRows);
}
