/*
 * Holds the Lua handler for armature callbacks under the ArmatureEvent kind. The engine calls
 * native methods such as onAsyncLoadProgress, and each builds an event record and hands it to
 * send_armature_event, which passes it on to the installed script engine.
 */
#include "manual/studio/LuaArmatureWrapper.h"

#include <new>

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/handlers/ScriptEventValues.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

using namespace cocos2d;

LuaArmatureWrapper* LuaArmatureWrapper::create() {
    // Because of nothrow, a failed allocation returns null instead of throwing.
    auto* wrapper = new (std::nothrow) LuaArmatureWrapper();
    if (wrapper)
        wrapper->autorelease();
    return wrapper;
}

LuaArmatureWrapper::~LuaArmatureWrapper() {
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(static_cast<Ref*>(this));
}

void LuaArmatureWrapper::onAsyncLoadProgress(float percent) {
    // The progress record lives on the stack, so it is valid only during the synchronous call
    // below.
    ArmatureLoadProgressData progress{percent};
    send_armature_event(this, static_cast<int>(ArmatureEventKind::LoadProgress), &progress);
}

int send_armature_event(LuaArmatureWrapper* wrapper, int eventKind, void* eventData) {
    auto* object = static_cast<Ref*>(wrapper);
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    // Returns 0 before any record is built when no engine is installed or the wrapper has no
    // ArmatureEvent handler.
    if (!engine || !ScriptHandlerMgr::getInstance()->findObjectHandler(object, ScriptHandlerKind::ArmatureEvent))
        return 0;
    ArmatureScriptValue value{eventKind, eventData};
    BasicScriptData record(object, &value);
    return engine->handleScriptEvent(static_cast<int>(ScriptHandlerKind::ArmatureEvent), &record);
}
