/*
 * Adds hand-written functions to the generated Sprite3D and Bundle3D classes: a Lua-owned AABB
 * copy, asynchronous sprite creation whose callback is kept under a handler id, a triangle list
 * for a path, and a two-number setBlendFunc. The new setBlendFunc keeps the generated function as
 * a closure upvalue and falls back to it. That override is installed only when "cc.Sprite3D" is
 * already a table in the registry.
 */
#include "manual/3d/Cocos3dModule.h"

#include <string>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Sprite3D.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "manual/3d/ValueClass.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// sprite:getAABB(): a copy owned by Lua, so the box stays valid after the sprite is gone.
int sprite_getAABB(lua_State* L) {
    push_owned_value(L, new AABB(receiver<Sprite3D>(L)->getAABB()));
    return 1;
}

// sprite:setBlendFunc(src, dst); other calls go to the generated setBlendFunc (upvalue 2).
int sprite_setBlendFunc(lua_State* L) {
    Sprite3D* sprite = nullptr;
    // Only the form (sprite, src, dst) is handled here; any other count or receiver goes to the
    // fallback.
    if (argument_count(L) == 2 && read_native_object(L, 1, "cc.Sprite3D", &sprite, function_name(L)) && sprite) {
        int source = 0;
        int destination = 0;
        // When either number does not read, the call ends with no results instead of raising.
        if (!read_int32(L, 2, &source, function_name(L)) || !read_int32(L, 3, &destination, function_name(L)))
            return 0;
        sprite->setBlendFunc({static_cast<unsigned int>(source), static_cast<unsigned int>(destination)});
        lua_settop(L, 1);
        return 1;
    }
    // Upvalue 2 is the generated setBlendFunc: it is inserted below all the arguments and called
    // with them, and whatever it returns becomes this function's results.
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// cc.Sprite3D:createAsync(model, callback) or (model, texture, callback). The callback is
// called once, on a later frame, with the new sprite or nil.
int sprite_createAsync(lua_State* L) {
    const int count = argument_count(L);
    const char* name = function_name(L);
    std::string model;
    std::string texture;
    if ((count != 2 && count != 3) || !read_std_string(L, 2, &model, name) ||
        (count == 3 && !read_std_string(L, 3, &texture, name)) || !lua_isfunction(L, count + 1))
        return raise_count(L, kCountD, name, count, 3);
    // The callback must outlive this call, so it is kept under a handler id, which the lambda
    // releases after its single run.
    const int handler = toluafix_register_function(L, count + 1);
    Sprite3D::createAsync(
        model, texture,
        [handler](Sprite3D* sprite, void*) {
            LuaStack* stack = LuaEngine::getInstance()->getStack();
            push_native_object(stack->getState(), "cc.Sprite3D", sprite);
            stack->runHandler(handler, 1);
            LuaEngine::getInstance()->releaseHandler(handler);
        },
        nullptr);
    // Answers argument 1, the class, as the only result.
    lua_settop(L, 1);
    return 1;
}

int bundle_getTrianglesList(lua_State* L) {
    std::string path;
    if (!read_std_string(L, 2, &path, function_name(L)))
        return raise_invalid_arguments(L, "lua_cocos2dx_3d_Bundle3D_getTrianglesList");
    push_vec3_vector(L, Bundle3D::getTrianglesList(path));
    return 1;
}

const FunctionRow spriteRows[] = {
    {"getAABB", counted<0, sprite_getAABB, kCountB>},
    {"createAsync", guarded<sprite_createAsync>},
};
const FunctionRow bundleRows[] = {
    {"getTrianglesList", counted<1, bundle_getTrianglesList, kCountC>},
};

// Replaces "setBlendFunc" with the two-number form, keeping the generated one as its fallback.
void override_setBlendFunc(lua_State* L) {
    lua_pushstring(L, "cc.Sprite3D");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "setBlendFunc");
        // The closure's upvalues are this name (1) and the generated function (2), which the
        // fallback calls.
        lua_pushstring(L, "cc.Sprite3D:setBlendFunc");
        lua_pushstring(L, "setBlendFunc");
        // Index -4 is the class table, with the key and the name pushed above it.
        lua_rawget(L, -4); /* the generated function */
        lua_pushcclosure(L, guarded<sprite_setBlendFunc>.get(), 2);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

} // namespace

void extend_Sprite3D(lua_State* L) {
    extend_class(L, "cc.Sprite3D", spriteRows);
    override_setBlendFunc(L);
}

void extend_Bundle3D(lua_State* L) {
    extend_class(L, "cc.Bundle3D", bundleRows);
}
