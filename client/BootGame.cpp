// The boot step: the Lua host with the engine's and the client's script modules, the script key
// and sign, the native services, then the game's entry script.
#include "client/AppDelegate.h"

#include "client/BootText.h"
#include "client/NativeBridge.h"
#include "client/PayWebView.h"
#include "client/PbModule.h"
#include "client/PendingParts.h"
#include "client/TextInputHooks.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"
#include "manual/audio/CocosDenshionModule.h"
#include "manual/network/NetworkModule.h"

#include <lua.hpp>

#include <utility>

using namespace cocos2d;

const char* const AppDelegate::kGcAfterBootKey = "ZANT_lua_gc_after_boot";

namespace {

AppDelegate::BootTrace bootTrace;

void trace(const char* stage) {
    if (bootTrace)
        bootTrace(stage);
}

struct Registration {
    const char* name;
    void (*install)(lua_State* L);
};

// In this order: the engine's module entry points, the pb module, then the client's globals.
// Every registration leaves the Lua stack as it found it.
const Registration kRegistrations[] = {
    {"open_cocosdenshion_module", [](lua_State* L) { open_cocosdenshion_module(L); }},
    {"open_network_module", [](lua_State* L) { open_network_module(L); }},
    {"open_cocosbuilder_module", [](lua_State* L) { open_cocosbuilder_module(L); }},
    {"open_cocostudio_module", [](lua_State* L) { open_cocostudio_module(L); }},
    {"open_ui_module", [](lua_State* L) { open_ui_module(L); }},
    {"open_extension_module", [](lua_State* L) { open_extension_module(L); }},
    {"open_spine_module", [](lua_State* L) { open_spine_module(L); }},
    {"open_3d_module", [](lua_State* L) { open_3d_module(L); }},
    {"open_audioengine_module", [](lua_State* L) { open_audioengine_module(L); }},
    {"open_physics3d_module", [](lua_State* L) { open_physics3d_module(L); }},
    {"open_navmesh_module", [](lua_State* L) { open_navmesh_module(L); }},
    {"openPbModule", [](lua_State* L) { zant::openPbModule(L); }},
    {"setScriptKeyAndSign", [](lua_State* L) { setBootScriptKeyAndSign(LuaEngine::getInstance()->getStack()); }},
    {"registerPayWebView", [](lua_State* L) { zant::registerPayWebView(L); }},
    {"registerNativeBridge", [](lua_State* L) { zant::registerNativeBridge(L); }},
    {"installTextInputHooks", [](lua_State*) { zant::installTextInputHooks(); }},
};

// The state may have been replaced by then (a new Lua engine); that one is not ours to collect.
void collectIfStillInstalled(lua_State* L) {
    auto* engine = dynamic_cast<LuaEngine*>(ScriptEngineManager::getInstance()->getScriptEngine());
    if (engine && engine->getStack() && engine->getStack()->getState() == L) {
        trace("lua_gc collect");
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
}

} // namespace

void AppDelegate::setBootTrace(BootTrace trace) { bootTrace = std::move(trace); }

void AppDelegate::bootGame() {
    LuaEngine* engine = LuaEngine::getInstance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    lua_State* L = engine->getStack()->getState();

    for (const Registration& registration : kRegistrations) {
        trace(registration.name);
        const int top = lua_gettop(L);
        registration.install(L);
        lua_settop(L, top);
    }

    // The entry script builds the game's whole start-up world at once; collecting garbage while
    // it runs would only slow it down. A full collection follows once the first frames are out.
    trace("lua_gc stop");
    lua_gc(L, LUA_GCSTOP, 0);
    trace("src/main.lua");
    engine->runScriptFile("src/main.lua");
    trace("lua_gc restart");
    lua_gc(L, LUA_GCRESTART, 0);

    trace(kGcAfterBootKey);
    Director::getInstance()->getScheduler()->schedule([L](float) { collectIfStillInstalled(L); }, this, 0.0f, 0, 2.0f,
                                                      false, kGcAfterBootKey);
}
