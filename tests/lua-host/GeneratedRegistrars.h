#pragma once

// The host's tests prepare their states with the generated stand-in's classes (no hand-written
// module), in the order the program uses, so scripts can make nodes, menus and actions.

#include "lua-generated/GeneratedModules.h"
#include "lua-host/LuaStack.h"

namespace luastacktest {

inline void installGeneratedRegistrars() {
    static const cocos2d::LuaStack::Registrar registrars[] = {
        register_generated_core_module,
        register_generated_experimental_module,
        register_generated_physics_module,
    };
    cocos2d::LuaStack::setStateRegistrars(registrars, sizeof registrars / sizeof registrars[0]);
}

} // namespace luastacktest
