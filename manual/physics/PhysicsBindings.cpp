#include "manual/physics/PhysicsBindings.h"

int register_physics_manual_bindings(lua_State*) {
    return 0;
}
