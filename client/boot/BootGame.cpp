// The boot step: the Lua host with the engine's and the client's script modules, the script key
// and sign, the native services, then the game's entry script.
#include "client/boot/AppDelegate.h"

#include "client/boot/BootModules.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"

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

// The state may have been replaced by then (a new Lua engine); that one is not ours to collect.
void collectIfStillInstalled(lua_State* L) {
    auto* engine = dynamic_cast<LuaEngine*>(ScriptEngineManager::getInstance()->getScriptEngine());
    if (engine && engine->getStack() && engine->getStack()->getState() == L) {
        trace("lua_gc collect");
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
}

} // namespace

void AppDelegate::setBootTrace(BootTrace trace) {
    bootTrace = std::move(trace);
}

void AppDelegate::bootGame() {
    zant::prepareLuaHost();
    LuaEngine* engine = LuaEngine::getInstance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    lua_State* L = engine->getStack()->getState();

    zant::registerBootModules(L, trace);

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
