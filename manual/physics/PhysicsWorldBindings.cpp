// The world's scene, its queries with Lua callbacks, and its debug-draw constants.

#include <lua.h>

#include <iterator>

#include "engine/2d/Scene.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "lua-host/BindingKit.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/PhysicsRecordConversions.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"
#include "manual/physics/PhysicsBindingParts.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Runs a query's handler with the world and what `pushSecond` pushes; answers whether the
// query goes on (the handler returned true or a non-zero number).
template <class PushSecond>
bool run_query_handler(int handler, PhysicsWorld& world, PushSecond pushSecond) {
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    lua_State* L = stack->getState();
    push_native_object(L, "cc.PhysicsWorld", &world);
    pushSecond(L);
    return stack->runHandler(handler, 2) != 0;
}

// The argument of each query after its callback, and the engine call that runs it.
template <class Area, bool (*Read)(lua_State*, int, Area*, const char*),
          void (PhysicsWorld::*Query)(const PhysicsQueryPointCallbackFunc&, const Area&, void*)>
struct ShapeQuery {
    Area area;
    bool read(lua_State* L) { return Read(L, 3, &area, function_name(L)); }
    void run(PhysicsWorld* world, int handler) {
        (world->*Query)(
            [handler](PhysicsWorld& w, PhysicsShape& shape, void*) {
                return run_query_handler(handler, w,
                                         [&shape](lua_State* L) { push_native_object(L, "cc.PhysicsShape", &shape); });
            },
            area, nullptr);
    }
};

using PointQuery = ShapeQuery<Vec2, read_vec2, &PhysicsWorld::queryPoint>;
using RectQuery = ShapeQuery<Rect, read_rect, &PhysicsWorld::queryRect>;

struct RayCast {
    Vec2 start;
    Vec2 end;
    bool read(lua_State* L) {
        return read_vec2(L, 3, &start, function_name(L)) && read_vec2(L, 4, &end, function_name(L));
    }
    void run(PhysicsWorld* world, int handler) {
        world->rayCast(
            [handler](PhysicsWorld& w, const PhysicsRayCastInfo& info, void*) {
                return run_query_handler(handler, w, [&info](lua_State* L) { push_physics_raycast_info(L, info); });
            },
            start, end, nullptr);
    }
};

// world:queryPoint(callback, point), world:queryRect(callback, rect),
// world:rayCast(callback, point1, point2) -> the world
template <class Query, int Count>
int world_query(lua_State* L) {
    check_count(L, Count, function_name(L), kCountB);
    PhysicsWorld* self = receiver<PhysicsWorld>(L);
    const int handler = toluafix_register_function(L, 2);
    Query query;
    if (query.read(L))
        query.run(self, handler);
    else
        self = nullptr;
    if (handler)
        LuaEngine::getInstance()->releaseHandler(handler);
    if (!self)
        return 0;
    // A handler may have cut the stack (a listener clears it): push the world anew.
    push_native_object(L, "cc.PhysicsWorld", self);
    return 1;
}

// world:getScene() -> the world's scene
int world_getScene(lua_State* L) {
    check_count(L, 0, function_name(L), kCountB);
    push_native_object(L, "cc.Scene", receiver<PhysicsWorld>(L)->getScene());
    return 1;
}

const FunctionRow worldRows[] = {
    {"getScene", guarded<world_getScene>},
    {"queryPoint", guarded<world_query<PointQuery, 2>>},
    {"queryRect", guarded<world_query<RectQuery, 2>>},
    {"rayCast", guarded<world_query<RayCast, 3>>},
};

const struct {
    const char* name;
    int value;
} debugDrawConstants[] = {
    {"DEBUGDRAW_NONE", PhysicsWorld::DEBUGDRAW_NONE},   {"DEBUGDRAW_SHAPE", PhysicsWorld::DEBUGDRAW_SHAPE},
    {"DEBUGDRAW_JOINT", PhysicsWorld::DEBUGDRAW_JOINT}, {"DEBUGDRAW_CONTACT", PhysicsWorld::DEBUGDRAW_CONTACT},
    {"DEBUGDRAW_ALL", PhysicsWorld::DEBUGDRAW_ALL},
};

} // namespace

void add_physics_world_functions(lua_State* L) {
    extend_class(L, "cc.PhysicsWorld", worldRows);
    lua_pushstring(L, "cc.PhysicsWorld");
    lua_rawget(L, LUA_REGISTRYINDEX); /* the class table, or nil */
    if (lua_istable(L, -1)) {
        for (const auto& constant : debugDrawConstants) {
            lua_pushstring(L, constant.name);
            lua_pushnumber(L, constant.value);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
}
