#include "manual/core/CoreExtensions.h"

#include <string>

#include <lua.h>
#include <tolua++.h>

#include "engine/2d/Node.h"
#include "engine/base/Utils.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "lua-host/LuaStack.h"
#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/FunctionRows.h"
#include "lua-host/binding/PlainReads.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/ScriptCallbacks.h"
#include "manual/core/ObjectArguments.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// The math functions answer nothing at all, rather than raising, when an argument does not
// read; every function below returns 0 results on that path.

bool matrix_at(lua_State* L, int index, Mat4* out) {
    return read_mat4(L, index, out, function_name(L));
}
bool vec3_at(lua_State* L, int index, Vec3* out) {
    return read_vec3(L, index, out, function_name(L));
}
bool vec4_at(lua_State* L, int index, Vec4* out) {
    return read_vec4(L, index, out, function_name(L));
}
bool quaternion_at(lua_State* L, int index, Quaternion* out) {
    return read_quaternion(L, index, out, function_name(L));
}
// A number given as its own argument: read plainly (anything else is 0), in single precision.
float float_at(lua_State* L, int index) {
    return plain_argument<float>(L, index);
}

int push_matrix(lua_State* L, const Mat4& matrix) {
    push_mat4(L, matrix);
    return 1;
}

// mat4_getInversed(m)
int mat4_getInversed(lua_State* L) {
    Mat4 matrix;
    return matrix_at(L, 1, &matrix) ? push_matrix(L, matrix.getInversed()) : 0;
}

// mat4_transformVector(m, v4, dst4) or mat4_transformVector(m, x, y, z, w, dst3)
int mat4_transformVector(lua_State* L) {
    Mat4 matrix;
    const int count = lua_gettop(L);
    if ((count != 3 && count != 6) || !matrix_at(L, 1, &matrix))
        return 0;
    if (count == 3) {
        Vec4 vector;
        Vec4 destination;
        if (!vec4_at(L, 2, &vector) || !vec4_at(L, 3, &destination))
            return 0;
        matrix.transformVector(vector, &destination);
        push_vec4(L, destination);
        return 1;
    }
    Vec3 destination;
    if (!vec3_at(L, 6, &destination))
        return 0;
    matrix.transformVector(float_at(L, 2), float_at(L, 3), float_at(L, 4), float_at(L, 5), &destination);
    push_vec3(L, destination);
    return 1;
}

// Position 2, 3 or 4 of mat4_decompose asks for its part unless it holds nil; an absent
// position asks too (and then fails to read).
bool asks(lua_State* L, int index) {
    return lua_type(L, index) != LUA_TNIL;
}

// mat4_decompose(m, scale or nil, rotation or nil, translation or nil) -> {scale, rotation,
// translation}, holding only the parts asked for.
int mat4_decompose(lua_State* L) {
    Mat4 matrix;
    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    const bool wantScale = asks(L, 2);
    const bool wantRotation = asks(L, 3);
    const bool wantTranslation = asks(L, 4);
    if (!matrix_at(L, 1, &matrix) || !(wantScale || wantRotation || wantTranslation))
        return 0;
    if ((wantScale && !vec3_at(L, 2, &scale)) || (wantRotation && !quaternion_at(L, 3, &rotation)) ||
        (wantTranslation && !vec3_at(L, 4, &translation)))
        return 0;
    matrix.decompose(wantScale ? &scale : nullptr, wantRotation ? &rotation : nullptr,
                     wantTranslation ? &translation : nullptr);
    lua_newtable(L);
    if (wantScale) {
        push_vec3(L, scale);
        lua_setfield(L, -2, "scale");
    }
    if (wantRotation) {
        push_quaternion(L, rotation);
        lua_setfield(L, -2, "rotation");
    }
    if (wantTranslation) {
        push_vec3(L, translation);
        lua_setfield(L, -2, "translation");
    }
    return 1;
}

// mat4_multiply(a, b) -> a * b
int mat4_multiply(lua_State* L) {
    Mat4 a;
    Mat4 b;
    return matrix_at(L, 1, &a) && matrix_at(L, 2, &b) ? push_matrix(L, a * b) : 0;
}

// mat4_translate(m, v)
int mat4_translate(lua_State* L) {
    Mat4 matrix;
    Vec3 offset;
    if (lua_gettop(L) != 2 || !matrix_at(L, 1, &matrix) || !vec3_at(L, 2, &offset))
        return 0;
    matrix.translate(offset);
    return push_matrix(L, matrix);
}

// mat4_createRotationZ(dst, angle)
int mat4_createRotationZ(lua_State* L) {
    Mat4 matrix;
    if (lua_gettop(L) != 2 || !matrix_at(L, 1, &matrix))
        return 0;
    Mat4::createRotationZ(float_at(L, 2), &matrix);
    return push_matrix(L, matrix);
}

// mat4_setIdentity(dst)
int mat4_setIdentity(lua_State* L) {
    Mat4 matrix;
    if (lua_gettop(L) != 1 || !matrix_at(L, 1, &matrix))
        return 0;
    matrix.setIdentity();
    return push_matrix(L, matrix);
}

// mat4_createTranslation(x, y, z, dst) or mat4_createTranslation(v, dst)
int mat4_createTranslation(lua_State* L) {
    Mat4 matrix;
    Vec3 offset;
    const int count = lua_gettop(L);
    if (count == 4)
        offset.set(float_at(L, 1), float_at(L, 2), float_at(L, 3));
    else if (count != 2 || !vec3_at(L, 1, &offset))
        return 0;
    if (!matrix_at(L, count, &matrix))
        return 0;
    Mat4::createTranslation(offset, &matrix);
    return push_matrix(L, matrix);
}

// mat4_createRotation(q, dst) or mat4_createRotation(axis, angle, dst)
int mat4_createRotation(lua_State* L) {
    Mat4 matrix;
    const int count = lua_gettop(L);
    if ((count != 2 && count != 3) || !matrix_at(L, count, &matrix))
        return 0;
    if (count == 2) {
        Quaternion rotation;
        if (!quaternion_at(L, 1, &rotation))
            return 0;
        Mat4::createRotation(rotation, &matrix);
    } else {
        Vec3 axis;
        if (!vec3_at(L, 1, &axis))
            return 0;
        Mat4::createRotation(axis, float_at(L, 2), &matrix);
    }
    return push_matrix(L, matrix);
}

// vec3_cross(a, b [, dst]) -> a x b
int vec3_cross(lua_State* L) {
    Vec3 a;
    Vec3 b;
    Vec3 destination;
    const int count = lua_gettop(L);
    if ((count != 2 && count != 3) || !vec3_at(L, 1, &a) || !vec3_at(L, 2, &b) ||
        (count == 3 && !vec3_at(L, 3, &destination)))
        return 0;
    push_vec3(L, Vec3::cross(a, b));
    return 1;
}

const FunctionRow mathFunctions[] = {
    {"mat4_getInversed", guarded<mat4_getInversed>},       {"mat4_transformVector", guarded<mat4_transformVector>},
    {"mat4_decompose", guarded<mat4_decompose>},           {"mat4_multiply", guarded<mat4_multiply>},
    {"mat4_translate", guarded<mat4_translate>},           {"mat4_createRotationZ", guarded<mat4_createRotationZ>},
    {"mat4_setIdentity", guarded<mat4_setIdentity>},       {"mat4_createTranslation", guarded<mat4_createTranslation>},
    {"mat4_createRotation", guarded<mat4_createRotation>}, {"vec3_cross", guarded<vec3_cross>},
};

// Runs the script's capture callback once with (succeed, file) and lets it go. A capture that
// completes after the scripts were shut down, or under another Lua state, calls nothing.
void deliver_capture(lua_State* L, int handler, bool succeed, const std::string& file) {
    LuaStack* stack = installed_lua_stack_of(L);
    if (!stack)
        return;
    lua_pushboolean(L, succeed);
    lua_pushlstring(L, file.data(), file.size());
    stack->runHandler(handler, 2);
    stack->releaseHandler(handler);
}

// cc.utils:captureScreen(callback, fileName)
int utils_captureScreen(lua_State* L) {
    const int handler = toluafix_register_function(L, 2);
    // A number names the file by its text; any other value that is not a string names nothing.
    std::string name;
    if (lua_type(L, 3) == LUA_TSTRING || lua_type(L, 3) == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(L, 3, &length);
        name.assign(text, length);
    }
    lua_State* state = owner_state(L);
    utils::captureScreen(
        [state, handler](bool succeed, const std::string& file) { deliver_capture(state, handler, succeed, file); },
        name);
    return 0;
}

// cc.utils:findChildren(node, name) -> {node, ...}
int utils_findChildren(lua_State* L) {
    Node* node = nullptr;
    if (!read_native_object(L, 2, "cc.Node", &node, function_name(L)) || !node)
        return raise_invalid_arguments(L, function_name(L));
    std::string name;
    if (!read_std_string(L, 3, &name, function_name(L)))
        return raise_invalid_arguments(L, function_name(L));
    check_child_name(L, name);
    push_object_array(L, utils::findChildren(*node, name), "cc.Node");
    return 1;
}

const FunctionRow utilsFunctions[] = {
    {"captureScreen", guarded<utils_captureScreen>},
    {"findChildren", guarded<utils_findChildren>},
};

// Finds the table `name` in the table on top of the stack, creating it when missing, and
// pushes it.
void push_subtable(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, name);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
}

} // namespace

int register_utils_bindings(lua_State* L) {
    if (!L)
        return 0;
    tolua_open(L);
    push_subtable(L, "cc");
    push_subtable(L, "utils");
    add_functions(L, "cc.utils", utilsFunctions);
    lua_pop(L, 2);
    return 0;
}

// Globals, each named by itself in its errors.
int register_math_functions(lua_State* L) {
    if (!L)
        return 0;
    for (const FunctionRow& row : mathFunctions) {
        lua_pushstring(L, row.name);
        lua_pushstring(L, row.name);
        lua_pushcclosure(L, row.function.get(), 1);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    return 0;
}
