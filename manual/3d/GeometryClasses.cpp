#include "manual/3d/Cocos3dModule.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/3d/AABB.h"
#include "engine/3d/OBB.h"
#include "engine/3d/Ray.h"
#include "manual/3d/ValueClass.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// The count error of the 3D module: a blank, then a line feed.
constexpr const CountText& k3dCount = kCountB;

int self_result(lua_State* L) {
    lua_settop(L, 1);
    return 1;
}

// A raw "cc.Vec3" array argument. Its length cannot be checked from here: the caller promises
// the room the function names; a missing array (nil) is refused.
Vec3* raw_vec3_array(lua_State* L, int index) {
    Vec3* array = nullptr;
    if (!read_native_object(L, index, "cc.Vec3", &array, function_name(L)) || !array)
        raise_invalid_arguments(L, function_name(L));
    return array;
}

template <class T>
int transform(lua_State* L) {
    T* self = receiver<T>(L);
    Mat4 matrix;
    if (read_mat4(L, 2, &matrix, function_name(L)))
        self->transform(matrix);
    return 0;
}

template <class T>
int containPoint(lua_State* L) {
    T* self = receiver<T>(L);
    Vec3 point;
    if (!read_vec3(L, 2, &point, function_name(L)))
        return 0;
    lua_pushboolean(L, self->containPoint(point));
    return 1;
}

template <class T>
int reset(lua_State* L) {
    receiver<T>(L)->reset();
    return self_result(L);
}

// Reads `count` Vec3 tables from argument 2 on; false at the first that does not read.
bool read_vectors(lua_State* L, Vec3* out, int count) {
    for (int i = 0; i < count; ++i) {
        if (!read_vec3(L, 2 + i, &out[i], function_name(L)))
            return false;
    }
    return true;
}

// T:new() or T:new(a, b) from two Vec3 tables (a box's min and max, a ray's origin and
// direction); anything else is the count error naming 0.
template <class T>
int new_from_pair(lua_State* L) {
    const int count = argument_count(L);
    Vec3 pair[2];
    if (count == 0)
        push_owned_value(L, new T());
    else if (count == 2 && read_vectors(L, pair, 2))
        push_owned_value(L, new T(pair[0], pair[1]));
    else
        return raise_count(L, k3dCount, function_name(L), count, 0);
    return 1;
}

// value:set(a, b): both set when both read.
template <class T>
int set_from_pair(lua_State* L) {
    T* self = receiver<T>(L);
    Vec3 pair[2];
    if (read_vectors(L, pair, 2))
        self->set(pair[0], pair[1]);
    return 0;
}

// value:intersects(obb) -> boolean; nothing when the argument is not an OBB.
template <class T>
int intersects_obb(lua_State* L) {
    T* self = receiver<T>(L);
    OBB* box = nullptr;
    if (!read_native_object(L, 2, "cc.OBB", &box, function_name(L)) || !box)
        return 0;
    lua_pushboolean(L, self->intersects(*box));
    return 1;
}

// --- cc.AABB ---

int aabb_getCenter(lua_State* L) {
    push_vec3(L, receiver<AABB>(L)->getCenter());
    return 1;
}

int aabb_isEmpty(lua_State* L) {
    lua_pushboolean(L, receiver<AABB>(L)->isEmpty());
    return 1;
}

int aabb_getCorners(lua_State* L) {
    AABB* self = receiver<AABB>(L);
    self->getCorners(raw_vec3_array(L, 2));
    return 0;
}

int aabb_updateMinMax(lua_State* L) {
    AABB* self = receiver<AABB>(L);
    Vec3* points = raw_vec3_array(L, 2);
    ssize_t count = 0;
    if (!read_ssize(L, 3, &count, function_name(L)) || count < 0)
        return raise_invalid_arguments(L, function_name(L));
    self->updateMinMax(points, count);
    return 0;
}

const ValueField aabbFields[] = {
    vec3_field<AABB, &AABB::_min>("_min"),
    vec3_field<AABB, &AABB::_max>("_max"),
};
const FunctionRow aabbFunctions[] = {
    {"reset", counted<0, reset<AABB>, k3dCount>},
    {"set", counted<2, set_from_pair<AABB>, k3dCount>},
    {"transform", counted<1, transform<AABB>, k3dCount>},
    {"getCenter", counted<0, aabb_getCenter, k3dCount>},
    {"isEmpty", counted<0, aabb_isEmpty, k3dCount>},
    {"getCorners", counted<1, aabb_getCorners, k3dCount>},
    {"updateMinMax", counted<2, aabb_updateMinMax, k3dCount>},
    {"containPoint", counted<1, containPoint<AABB>, k3dCount>},
};

// --- cc.OBB ---

// OBB:new(), OBB:new(aabb) or OBB:new(points, count); anything that does not read is the count
// error naming 2.
int obb_new(lua_State* L) {
    const int count = argument_count(L);
    const char* name = function_name(L);
    if (count == 0) {
        push_owned_value(L, new OBB());
        return 1;
    }
    if (count == 1) {
        AABB* box = nullptr;
        if (read_native_object(L, 2, "cc.AABB", &box, name) && box) {
            push_owned_value(L, new OBB(*box));
            return 1;
        }
    } else if (count == 2) {
        Vec3* points = nullptr;
        int pointCount = 0;
        if (read_native_object(L, 2, "cc.Vec3", &points, name) && points && read_int32(L, 3, &pointCount, name) &&
            pointCount >= 0) {
            push_owned_value(L, new OBB(points, pointCount));
            return 1;
        }
    }
    return raise_count(L, k3dCount, name, count, 2);
}

int obb_set(lua_State* L) {
    OBB* self = receiver<OBB>(L);
    Vec3 parts[5];
    if (read_vectors(L, parts, 5))
        self->set(parts[0], parts[1], parts[2], parts[3], parts[4]);
    return 0;
}

// obb:getCorners({v1, ..., vn}) -> a new array of n Vec3 tables: the eight corners first, the
// table's own entries after them. The engine writes eight corners, so the work array always
// has room for eight, whatever n is.
int obb_getCorners(lua_State* L) {
    OBB* self = receiver<OBB>(L);
    const int length = lua_istable(L, 2) ? static_cast<int>(lua_objlen(L, 2)) : 0;
    if (length == 0)
        return raise_text(L, "Table's len equal 0");
    std::unique_ptr<Vec3[]> corners(new (std::nothrow) Vec3[std::max(length, 8)]());
    if (!corners)
        return raise_text(L, "Allocate cocos2d::Vec3 array in the lua_cocos2dx_3d_OBB_getCorners failed!");
    for (int i = 0; i < length; ++i) {
        lua_rawgeti(L, 2, i + 1);
        if (!lua_isnil(L, -1))
            read_vec3(L, -1, &corners[i], function_name(L));
        lua_pop(L, 1);
    }
    self->getCorners(corners.get());
    lua_createtable(L, length, 0);
    for (int i = 0; i < length; ++i) {
        push_vec3(L, corners[i]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

const ValueField obbFields[] = {
    vec3_field<OBB, &OBB::_center>("_center"),   vec3_field<OBB, &OBB::_xAxis>("_xAxis"),
    vec3_field<OBB, &OBB::_yAxis>("_yAxis"),     vec3_field<OBB, &OBB::_zAxis>("_zAxis"),
    vec3_field<OBB, &OBB::_extents>("_extents"),
};
const FunctionRow obbFunctions[] = {
    {"reset", counted<0, reset<OBB>, k3dCount>},
    {"set", counted<5, obb_set, k3dCount>},
    {"transform", counted<1, transform<OBB>, k3dCount>},
    {"containPoint", counted<1, containPoint<OBB>, k3dCount>},
    {"intersects", counted<1, intersects_obb<OBB>, k3dCount>},
    {"getCorners", counted<1, obb_getCorners, k3dCount>},
};

// --- cc.Ray ---

const ValueField rayFields[] = {
    vec3_field<Ray, &Ray::_origin>("_origin"),
    vec3_field<Ray, &Ray::_direction>("_direction"),
};
const FunctionRow rayFunctions[] = {
    {"set", counted<2, set_from_pair<Ray>, k3dCount>},
    {"transform", counted<1, transform<Ray>, k3dCount>},
    {"intersects", counted<1, intersects_obb<Ray>, k3dCount>},
};

template <class T, std::size_t F, std::size_t N>
ValueClass value_class(const char* name, const char* luaType, Function construct, const ValueField (&fields)[F],
                       const FunctionRow (&functions)[N]) {
    return {name, luaType, typeid(T), cocos2d::binding::collector<T>.get(), construct, fields, F, functions, N};
}

} // namespace

int register_3d_value_classes(lua_State* L) {
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    register_value_class(L,
                         value_class<AABB>("AABB", "cc.AABB", guarded<new_from_pair<AABB>>, aabbFields, aabbFunctions));
    register_value_class(L, value_class<OBB>("OBB", "cc.OBB", guarded<obb_new>, obbFields, obbFunctions));
    register_value_class(L, value_class<Ray>("Ray", "cc.Ray", guarded<new_from_pair<Ray>>, rayFields, rayFunctions));
    tolua_endmodule(L);
    return 0;
}
