/*
 * Runs the point, world and contact additions in turn, then sets PHYSICS_INFINITY only when the
 * stack top holds a table; a null state answers 0.
 */
#include "manual/physics/PhysicsBindings.h"

#include <lua.h>

#include "engine/physics/PhysicsMaterial.h"
#include "manual/physics/PhysicsBindingParts.h"

int register_physics_manual_bindings(lua_State* L) {
    if (!L)
        return 0;
    add_physics_point_functions(L);
    add_physics_world_functions(L);
    add_physics_contact_functions(L);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "PHYSICS_INFINITY");
        lua_pushnumber(L, cocos2d::PHYSICS_INFINITY);
        lua_rawset(L, -3);
    }
    return 1;
}
