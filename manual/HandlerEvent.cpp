/*
 * Forwards an event to an object's Lua handler: looks up the handler id for the object and kind,
 * then sends a common script event through the installed engine.
 */
#include "manual/HandlerEvent.h"

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

void send_handler_event(void* object, cocos2d::ScriptHandlerKind kind) {
    const int handler = cocos2d::ScriptHandlerMgr::getInstance()->findObjectHandler(object, kind);
    if (!handler)
        return;
    cocos2d::ScriptEngineProtocol* engine = cocos2d::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine)
        return;
    cocos2d::CommonScriptData data(handler, "");
    cocos2d::ScriptEvent event(cocos2d::ScriptEventKind::CommonEvent, &data);
    engine->sendScriptEvent(&event);
}
