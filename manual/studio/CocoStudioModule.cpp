/*
 * Opens the studio module by handing open_module_with its registration steps in order: the
 * generated studio and scene-loader classes first, then the hand-written functions that extend
 * those classes, and last the custom GUI reader class.
 */
#include "manual/studio/CocoStudioModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"
#include "manual/studio/StudioBindings.h"

int register_cocostudio_manual_bindings(lua_State* L) {
    // A null state registers nothing and still answers 0.
    if (!L)
        return 0;
    extend_armature_classes(L);
    extend_timeline_classes(L);
    return 0;
}

int open_cocostudio_module(lua_State* L) {
    // The generated registrations come before the manual ones, since extending a class only takes
    // effect once it is registered.
    return open_module_with(L, {register_generated_studio_module, register_generated_csloader_module,
                                register_cocostudio_manual_bindings, register_csloader_manual_bindings,
                                register_custom_gui_reader_binding});
}
