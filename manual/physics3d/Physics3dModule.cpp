/*
 * Opens the physics 3D module from its generated and hand-written registrars, listed in that
 * order.
 */
#include "manual/physics3d/Physics3dModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int open_physics3d_module(lua_State* L) {
    return open_module_with(L, {register_generated_physics3d_module, register_physics3d_manual_bindings});
}
