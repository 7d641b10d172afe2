/*
 * Opens the UI module: the generated registration runs first, then the hand-written widget
 * additions and the focus listener functions.
 */
#include "manual/ui/UiModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int register_ui_manual_bindings(lua_State* L) {
    // A null state extends nothing and answers 0.
    if (!L)
        return 0;
    extend_widget_listeners(L);
    extend_LayoutParameter(L);
    extend_EditBox(L);
    return 0;
}

int open_ui_module(lua_State* L) {
    return open_module_with(
        L, {register_generated_ui_module, register_ui_manual_bindings, register_focus_listener_bindings});
}
