/*
 * Hand-written Lua bindings for the 3D physics classes: factories for components, rigid bodies,
 * shapes and sprites, a world ray cast, and an object collision callback. Each binding reads its
 * arguments with the read_* helpers and raises an error when one fails; it then calls the engine
 * and pushes the native result under its class name. The row tables pair Lua names with the
 * bindings, wrapped by counted, counted_between or guarded. register_physics3d_manual_bindings
 * adds each row table to its class through extend_class.
 */
#include "manual/physics3d/Physics3dModule.h"

#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/binding/CallHolds.h"
#include "lua-host/conversions/StdContainerConversions.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/core/ClassExtension.h"
#include "manual/physics3d/Physics3dRecords.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// The optional translation and rotation from argument `first` on; false when one does not read.
bool read_placement(lua_State* L, int first, Vec3* translation, Quaternion* rotation) {
    // The count is of the arguments after the receiver. The translation is read only when at least
    // first - 1 arguments are given, and the rotation only when first are; otherwise each stays
    // zero. For sprite_create (first 4), three arguments read the translation at index 4 and leave
    // the rotation zero.
    const int count = argument_count(L);
    *translation = Vec3::ZERO;
    *rotation = Quaternion::ZERO;
    return (count < first - 1 || read_vec3(L, first, translation, function_name(L))) &&
           (count < first || read_quaternion(L, first + 1, rotation, function_name(L)));
}

// cc.Physics3DComponent:create([object [, translation [, rotation]]])
int component_create(lua_State* L) {
    // More than three arguments, or any failed read, raises the count error. With no arguments the
    // object stays null.
    const int count = argument_count(L);
    Physics3DObject* object = nullptr;
    Vec3 translation;
    Quaternion rotation;
    if (count > 3 || (count >= 1 && !read_native_object(L, 2, "cc.Physics3DObject", &object, function_name(L))) ||
        !read_placement(L, 3, &translation, &rotation))
        return raise_count(L, kCountD, function_name(L), count, 0);
    push_native_object(L, "cc.Physics3DComponent", Physics3DComponent::create(object, translation, rotation));
    return 1;
}

// A description that fails to read raises the invalid-arguments error named after the generated
// binding.
int rigidBody_create(lua_State* L) {
    Physics3DRigidBodyDes description;
    if (!read_rigid_body_des(L, 2, &description, function_name(L)))
        return raise_invalid_arguments(L, "lua_cocos2dx_physics3d_Physics3DRigidBody_create");
    push_native_object(L, "cc.Physics3DRigidBody", Physics3DRigidBody::create(&description));
    return 1;
}

// cc.Physics3DShape:createMesh(vertices, triangleCount): the count may not name more triangles
// than the vertices hold.
int shape_createMesh(lua_State* L) {
    const char* name = function_name(L);
    std::vector<Vec3> vertices;
    int triangles = 0;
    // The negative check comes before the size_t product, which cannot overflow an int. For
    // example, 2 triangles need at least 6 vertices; extra vertices are allowed.
    if (!read_vec3_vector(L, 2, &vertices, name) || !read_int32(L, 3, &triangles, name) || triangles < 0 ||
        static_cast<size_t>(triangles) * 3 > vertices.size())
        return raise_invalid_arguments(L, "lua_cocos2dx_physics3d_Physics3DShape_createMesh");
    push_native_object(L, "cc.Physics3DShape", Physics3DShape::createMesh(vertices.data(), triangles));
    return 1;
}

// cc.Physics3DShape:createHeightfield(width, length, heights, heightScale, minHeight, maxHeight,
// useFloatData, flipQuadEdges [, useDiamondSubdivision]): the heights must cover width * length.
int shape_createHeightfield(lua_State* L) {
    const char* name = function_name(L);
    int width = 0;
    int length = 0;
    std::vector<float> heights;
    double scale = 0;
    double minHeight = 0;
    double maxHeight = 0;
    bool useFloatData = false;
    bool flipQuadEdges = false;
    bool diamond = false;
    // Argument 10 is read only when nine arguments were given; with eight, diamond subdivision
    // stays false.
    const bool read = read_int32(L, 2, &width, name) && read_int32(L, 3, &length, name) &&
                      read_float_vector(L, 4, &heights, name) && read_number(L, 5, &scale, name) &&
                      read_number(L, 6, &minHeight, name) && read_number(L, 7, &maxHeight, name) &&
                      read_bool(L, 8, &useFloatData, name) && read_bool(L, 9, &flipQuadEdges, name) &&
                      (argument_count(L) == 8 || read_bool(L, 10, &diamond, name));
    // Example: width 3 and length 4 need at least 12 heights. Negative sizes fail before the
    // product is taken.
    if (!read || width < 0 || length < 0 || static_cast<size_t>(width) * static_cast<size_t>(length) > heights.size())
        return raise_invalid_arguments(L, "lua_cocos2dx_physics3d_Physics3DShape_createHeightfield");
    push_native_object(L, "cc.Physics3DShape",
                       Physics3DShape::createHeightfield(width, length, heights.data(), static_cast<float>(scale),
                                                         static_cast<float>(minHeight), static_cast<float>(maxHeight),
                                                         useFloatData, flipQuadEdges, diamond));
    return 1;
}

// One {shape, transform} entry of a compound list; false when it does not read.
bool read_compound_entry(lua_State* L, int entry, std::pair<Physics3DShape*, Mat4>* out) {
    Physics3DShape* shape = nullptr;
    // Both fields are read even when the shape fails. Each field is popped right away, so the
    // stack is left as the caller gave it.
    lua_rawgeti(L, entry, 1);
    // A nil first field, or a null shape, counts as a failed read.
    const bool shapeRead =
        !lua_isnil(L, -1) && read_native_object(L, -1, "cc.Physics3DShape", &shape, function_name(L)) && shape;
    lua_pop(L, 1);
    lua_rawgeti(L, entry, 2);
    const bool matrixRead = read_mat4(L, -1, &out->second, function_name(L));
    lua_pop(L, 1);
    out->first = shape;
    return shapeRead && matrixRead;
}

// cc.Physics3DShape:createCompoundShape({{shape, transform}, ...}); entries that do not read are
// left out.
int shape_createCompoundShape(lua_State* L) {
    std::vector<std::pair<Physics3DShape*, Mat4>> children;
    if (lua_istable(L, 2)) {
        // An argument that is not a table gives an empty child list; entries that are not tables
        // are skipped as well.
        const int length = static_cast<int>(lua_objlen(L, 2));
        for (int i = 1; i <= length; ++i) {
            lua_rawgeti(L, 2, i);
            std::pair<Physics3DShape*, Mat4> child;
            // lua_gettop gives the entry's absolute index, which stays valid while
            // read_compound_entry pushes and pops its fields.
            if (lua_istable(L, -1) && read_compound_entry(L, lua_gettop(L), &child))
                children.push_back(child);
            lua_pop(L, 1);
        }
    }
    push_native_object(L, "cc.Physics3DShape", Physics3DShape::createCompoundShape(children));
    return 1;
}

// world:rayCast(start, end, result) -> hit, result
int world_rayCast(lua_State* L) {
    Physics3DWorld* world = receiver<Physics3DWorld>(L);
    Vec3 start;
    Vec3 end;
    Physics3DWorld::HitResult result;
    // The result table in argument 4 is read first, and the engine's ray cast then fills it.
    if (!read_vec3(L, 2, &start, function_name(L)) || !read_vec3(L, 3, &end, function_name(L)) ||
        !read_hit_result(L, 4, &result, function_name(L)))
        return raise_invalid_arguments(L, "lua_cocos2dx_physics3d_Physics3DWorld_rayCast");
    const bool hit = world->rayCast(start, end, &result);
    // Building the result may run the script, which may take the object hit out of the world.
    CallHolds::hold(result.hitObj);
    lua_pushboolean(L, hit);
    // The boolean is pushed first, then the filled result, which makes two Lua results.
    push_hit_result(L, result);
    return 2;
}

// cc.PhysicsSprite3D:create(model, description [, translation [, rotation]])
int sprite_create(lua_State* L) {
    std::string model;
    Physics3DRigidBodyDes description;
    Vec3 translation;
    Quaternion rotation;
    if (!read_std_string(L, 2, &model, function_name(L)) ||
        !read_rigid_body_des(L, 3, &description, function_name(L)) || !read_placement(L, 4, &translation, &rotation))
        return raise_invalid_arguments(L, "lua_cocos2dx_physics3d_PhysicsSprite3D_create");
    push_native_object(L, "cc.PhysicsSprite3D", PhysicsSprite3D::create(model, &description, translation, rotation));
    return 1;
}

// object:setCollisionCallback(handler): the handler sees each collision report as one table;
// it stays registered against the object until the object's script object goes. A value that
// is not a function (id 0) replaces the callback with none, so reports are no longer built.
int object_setCollisionCallback(lua_State* L) {
    Physics3DObject* object = receiver<Physics3DObject>(L);
    const int handler = toluafix_register_function(L, 2);
    if (handler) {
        // The lambda holds the handler id by value. Each report pushes one table and runs the
        // handler with that one argument.
        object->setCollisionCallback([handler](const Physics3DCollisionInfo& info) {
            LuaStack* stack = LuaEngine::getInstance()->getStack();
            push_collision_info(stack->getState(), info);
            stack->runHandler(handler, 1);
        });
    } else {
        object->setCollisionCallback(nullptr);
    }
    ScriptHandlerMgr::getInstance()->addCustomHandler(object, handler);
    return 0;
}

// The counted wrappers check the argument count before the binding runs: 2 to 4 for sprites and
// exactly 1 for rigid bodies. Component creation counts its own arguments.
const FunctionRow spriteRows[] = {{"create", counted_between<2, 4, sprite_create, kCountC>}};
const FunctionRow rigidBodyRows[] = {{"create", counted<1, rigidBody_create, kCountC>}};
const FunctionRow componentRows[] = {{"create", guarded<component_create>}};
const FunctionRow worldRows[] = {{"rayCast", counted<3, world_rayCast, kCountB>}};
// createHeightfield takes 8 or 9 arguments, which matches the optional diamond flag read in its
// binding.
const FunctionRow shapeRows[] = {
    {"createMesh", counted<2, shape_createMesh, kCountC>},
    {"createHeightfield", counted_between<8, 9, shape_createHeightfield, kCountC>},
    {"createCompoundShape", counted<1, shape_createCompoundShape, kCountC>},
};
const FunctionRow objectRows[] = {{"setCollisionCallback", counted<1, object_setCollisionCallback, kCountB>}};

} // namespace

int register_physics3d_manual_bindings(lua_State* L) {
    // A null state answers 0 and registers nothing.
    if (!L)
        return 0;
    extend_class(L, "cc.PhysicsSprite3D", spriteRows);
    extend_class(L, "cc.Physics3DRigidBody", rigidBodyRows);
    extend_class(L, "cc.Physics3DComponent", componentRows);
    extend_class(L, "cc.Physics3DWorld", worldRows);
    extend_class(L, "cc.Physics3DShape", shapeRows);
    extend_class(L, "cc.Physics3DObject", objectRows);
    return 1;
}
