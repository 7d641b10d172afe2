/*
 * Holds the fixed tables of state registrars and module entry points and hands them out. The
 * registrars go to the Lua stack, and the entries come back as a begin/end range for iteration.
 * open_engine_modules walks that range and resets the stack after each entry, so leftovers from
 * one module cannot shift the next module's indices.
 */
#include "manual/LuaModules.h"

#include <lua.hpp>

#include "lua-generated/GeneratedModules.h"
#include "lua-host/LuaStack.h"
#include "manual/3d/Cocos3dModule.h"
#include "manual/audio/CocosDenshionModule.h"
#include "manual/audioengine/AudioEngineModule.h"
#include "manual/builder/CocosBuilderModule.h"
#include "manual/core/CoreExtensions.h"
#include "manual/deprecated/DeprecatedBindings.h"
#include "manual/experimental/ExperimentalBindings.h"
#include "manual/extension/ExtensionModule.h"
#include "manual/navmesh/NavMeshModule.h"
#include "manual/network/NetworkModule.h"
#include "manual/opengl/OpenGlBindings.h"
#include "manual/physics/PhysicsBindings.h"
#include "manual/physics3d/Physics3dModule.h"
#include "manual/spine/SpineModule.h"
#include "manual/studio/CocoStudioModule.h"
#include "manual/ui/UiModule.h"

namespace {

// Later registrars extend the classes of earlier ones.
const cocos2d::LuaStack::Registrar kStateRegistrars[] = {
    register_generated_core_module,
    register_opengl_bindings,
    register_manual_core_bindings,
    register_utils_bindings,
    register_math_functions,
    register_generated_experimental_module,
    register_experimental_manual_bindings,
    extend_GLNode,
    register_generated_physics_module,
    register_physics_manual_bindings,
    register_deprecated_bindings,
    register_deprecated_extensions,
};

// Each name is the text of the function it pairs with, and the row order is the boot order.
const LuaModuleEntry kModuleEntries[] = {
    {"open_cocosdenshion_module", open_cocosdenshion_module},
    {"open_network_module", open_network_module},
    {"open_cocosbuilder_module", open_cocosbuilder_module},
    {"open_cocostudio_module", open_cocostudio_module},
    {"open_ui_module", open_ui_module},
    {"open_extension_module", open_extension_module},
    {"open_spine_module", open_spine_module},
    {"open_3d_module", open_3d_module},
    {"open_audioengine_module", open_audioengine_module},
    {"open_physics3d_module", open_physics3d_module},
    {"open_navmesh_module", open_navmesh_module},
};

} // namespace

void install_lua_state_registrars() {
    // The count is taken from the array itself, so adding a row needs no other change.
    cocos2d::LuaStack::setStateRegistrars(kStateRegistrars, sizeof kStateRegistrars / sizeof kStateRegistrars[0]);
}

LuaModuleList engine_module_entries() {
    return {kModuleEntries, sizeof kModuleEntries / sizeof kModuleEntries[0]};
}

void open_engine_modules(lua_State* L) {
    for (const LuaModuleEntry& entry : engine_module_entries()) {
        const int top = lua_gettop(L);
        entry.open(L);
        // lua_settop drops whatever an entry left behind, whatever it answered: if an entry raises
        // a top of 3 to 5, the top goes back to 3, so each entry sees the same stack.
        lua_settop(L, top);
    }
}
