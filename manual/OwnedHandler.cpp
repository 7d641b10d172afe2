#include "manual/OwnedHandler.h"

#include "lua-host/LuaStack.h"
#include "manual/ScriptCallbacks.h"

std::shared_ptr<OwnedHandler> OwnedHandler::take(lua_State* state, int handler) {
    return std::shared_ptr<OwnedHandler>(new OwnedHandler(state, handler));
}

OwnedHandler::~OwnedHandler() {
    release();
}

cocos2d::LuaStack* OwnedHandler::stack() const {
    return installed_lua_stack_of(_state);
}

// Clearing a registry entry runs no Lua code, so an engine may drop a callback anywhere.
void OwnedHandler::release() {
    const int handler = _handler;
    _handler = 0;
    if (handler == 0)
        return;
    if (cocos2d::LuaStack* live = stack())
        live->releaseHandler(handler);
}
