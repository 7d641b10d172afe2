/*
 * Connects the engine's WebSocket callbacks to Lua handlers registered against the socket in
 * ScriptHandlerMgr. Open, close and error each fire a plain handler event. A message is pushed
 * onto the installed Lua stack as a string or, when binary, as a byte array, and is followed by a
 * garbage-collection step sized to what was pushed.
 */
#include "manual/network/LuaWebSocket.h"

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/HandlerEvent.h"
#include "manual/network/PeerBytes.h"

using cocos2d::ScriptHandlerKind;
using cocos2d::ScriptHandlerMgr;
using cocos2d::network::WebSocket;

namespace {

// The Lua stack of the installed script engine; null when none (or another kind) is installed.
cocos2d::LuaStack* installed_lua_stack() {
    auto* engine = dynamic_cast<cocos2d::LuaEngine*>(cocos2d::ScriptEngineManager::getInstance()->getScriptEngine());
    return engine ? engine->getStack() : nullptr;
}

} // namespace

LuaWebSocket::LuaWebSocket() {
    // Caps binary messages at kMaxPeerByteArray bytes, a limit from the same header as
    // push_byte_array.
    setMaxBinaryMessageSize(kMaxPeerByteArray);
}

LuaWebSocket::~LuaWebSocket() {
    // Drops every handler registered against this socket, so none stays in ScriptHandlerMgr after
    // it is gone.
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(this);
}

void LuaWebSocket::onOpen(WebSocket* ws) {
    if (auto* self = dynamic_cast<LuaWebSocket*>(ws))
        send_handler_event(self, ScriptHandlerKind::WebSocketOpen);
}

void LuaWebSocket::onMessage(WebSocket* ws, const WebSocket::Data& data) {
    auto* self = dynamic_cast<LuaWebSocket*>(ws);
    if (!self)
        return;
    const int handler = ScriptHandlerMgr::getInstance()->findObjectHandler(self, ScriptHandlerKind::WebSocketMessage);
    cocos2d::LuaStack* stack = installed_lua_stack();
    if (handler <= 0 || !stack)
        return;
    // The handler may end the socket's life (a collection inside it): nothing below touches it.
    lua_State* L = stack->getState();
    const auto length = static_cast<size_t>(data.len);
    // Binary payloads are weighted by kLuaBytesPerArrayByte per byte; the total goes to
    // collect_for after the handler has run.
    const size_t cost = data.isBinary ? length * kLuaBytesPerArrayByte : length;
    if (data.isBinary) {
        if (!data.bytes)
            return;
        // Without two free stack slots, the message is dropped instead of pushed.
        if (!lua_checkstack(L, 2))
            return;
        push_byte_array(L, data.bytes, length);
        stack->runHandler(handler, 1);
        stack->clearStack();
    } else {
        stack->pushString(data.bytes ? data.bytes : "", static_cast<int>(data.len));
        stack->runHandler(handler, 1);
    }
    collect_for(L, cost);
}

void LuaWebSocket::onClose(WebSocket* ws) {
    if (auto* self = dynamic_cast<LuaWebSocket*>(ws))
        send_handler_event(self, ScriptHandlerKind::WebSocketClose);
}

// The error code is not passed on; the handler only learns that an error happened.
void LuaWebSocket::onError(WebSocket* ws, const WebSocket::ErrorCode& error) {
    if (auto* self = dynamic_cast<LuaWebSocket*>(ws))
        send_handler_event(self, ScriptHandlerKind::WebSocketError);
}
