/*
 * Opens the extension module: open_module_with gets the generated registration and then the
 * hand-written additions, which extend the classes that the generated step registers.
 */
#include "manual/extension/ExtensionModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"
#include "manual/extension/AssetsManagerBindings.h"

int register_extension_manual_bindings(lua_State* L) {
    extend_Control(L);
    extend_AssetsManager(L);
    extend_ScrollView(L);
    extend_TableView(L);
    extend_EventListenerAssetsManagerEx(L);
    extend_ParticleSystem3D(L);
    extend_ParticlePool(L);
    return 0;
}

int open_extension_module(lua_State* L) {
    return open_module_with(L, {register_generated_extension_module, register_extension_manual_bindings});
}
