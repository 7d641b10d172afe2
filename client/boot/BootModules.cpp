/*
 * Runs the engine's module entry points and then the client's five installers, in that order, on
 * the boot's Lua state. Each runs after an optional trace call and is followed by a stack reset.
 */
#include "client/boot/BootModules.h"

#include "client/boot/BootText.h"
#include "client/services/NativeBridge.h"
#include "client/services/PbModule.h"
#include "client/text-input/TextInputHooks.h"
#include "client/webview/PayWebView.h"
#include "lua-host/LuaEngine.h"
#include "manual/LuaModules.h"

#include <lua.hpp>

namespace zant {

namespace {

struct Registration {
    const char* name;
    void (*install)(lua_State* L);
};

// Two installers ignore L: the key and sign go to the stack of the LuaEngine singleton, and the
// text-input hooks take no state at all.
const Registration kClientRegistrations[] = {
    {"openPbModule", [](lua_State* L) { openPbModule(L); }},
    {"setScriptKeyAndSign", [](lua_State*) { setBootScriptKeyAndSign(cocos2d::LuaEngine::getInstance()->getStack()); }},
    {"registerPayWebView", [](lua_State* L) { registerPayWebView(L); }},
    {"registerNativeBridge", [](lua_State* L) { registerNativeBridge(L); }},
    {"installTextInputHooks", [](lua_State*) { installTextInputHooks(); }},
};

} // namespace

void prepareLuaHost() {
    install_lua_state_registrars();
}

void registerBootModules(lua_State* L, const std::function<void(const char*)>& trace) {
    auto run = [&](const char* name, auto&& install) {
        if (trace)
            trace(name);
        // Whatever an installer leaves pushed is dropped here, so the next one starts from the
        // same stack top.
        const int top = lua_gettop(L);
        install(L);
        lua_settop(L, top);
    };
    for (const LuaModuleEntry& entry : engine_module_entries())
        run(entry.name, entry.open);
    for (const Registration& registration : kClientRegistrations)
        run(registration.name, registration.install);
}

} // namespace zant
