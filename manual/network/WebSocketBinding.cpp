// "cc.WebSocket": LuaWebSocket for scripts. Sockets made here belong to Lua: the class's
// collector deletes them once the last Lua reference is gone.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "lua-host/BindingKit.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/network/LuaWebSocket.h"
#include "manual/network/NetworkModule.h"

using namespace cocos2d::binding;
using cocos2d::ScriptHandlerKind;
using cocos2d::ScriptHandlerMgr;

namespace {

const char* const kType = "cc.WebSocket";
// Script kinds 0-3 (open, message, close, error) are the handler kinds 16-19.
constexpr int kFirstHandlerKind = static_cast<int>(ScriptHandlerKind::WebSocketOpen);

// The socket a function is called on; null when it is gone (the functions then do nothing).
LuaWebSocket* socket_of(lua_State* L) {
    LuaWebSocket* socket = nullptr;
    return read_native_object(L, 1, kType, &socket, nullptr) ? socket : nullptr;
}

// The initialisation result is not looked at: a socket that cannot connect still reaches the
// script, which hears of the failure through its error and close handlers.
int push_new_socket(lua_State* L, const std::string& url, const std::vector<std::string>& protocols) {
    auto* socket = new LuaWebSocket();
    socket->init(*socket, url, &protocols);
    tolua_pushusertype(L, socket, kType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

int lua_websocket_create(lua_State* L) {
    ToluaArguments(L, "create").userTable(1, kType).string(2).end(3);
    return push_new_socket(L, argument<std::string>(L, 2), {});
}

int lua_websocket_createByAProtocol(lua_State* L) {
    ToluaArguments(L, "createByAProtocol").userTable(1, kType).string(2).string(3).end(4);
    return push_new_socket(L, argument<std::string>(L, 2), {argument<std::string>(L, 3)});
}

// The array's strings in order, up to its first slot that holds none.
std::vector<std::string> protocols_from(cocos2d::__Array* array) {
    std::vector<std::string> protocols;
    for (ssize_t i = 0; array && i < array->count(); ++i) {
        auto* name = dynamic_cast<cocos2d::__String*>(array->getObjectAtIndex(i));
        if (!name)
            break;
        protocols.emplace_back(name->getCString());
    }
    return protocols;
}

int lua_websocket_createByProtocolArray(lua_State* L) {
    ToluaArguments(L, "createByProtocolArray").userTable(1, kType).string(2).userType(3, "CCArray").end(4);
    cocos2d::__Array* array = nullptr;
    read_native_object(L, 3, "CCArray", &array, "createByProtocolArray");
    return push_new_socket(L, argument<std::string>(L, 2), protocols_from(array));
}

int lua_websocket_getReadyState(lua_State* L) {
    ToluaArguments(L, "getReadyState").userType(1, kType).end(2);
    auto* socket = socket_of(L);
    lua_pushinteger(L, socket ? static_cast<int>(socket->getReadyState()) : -1);
    return 1;
}

int lua_websocket_close(lua_State* L) {
    ToluaArguments(L, "close").userType(1, kType).end(2);
    if (auto* socket = socket_of(L))
        socket->close();
    return 0;
}

// Text with a zero byte inside cannot travel as a text message; it goes as binary, whole.
int lua_websocket_sendString(lua_State* L) {
    ToluaArguments(L, "sendString").userType(1, kType).string(2).end(3);
    auto* socket = socket_of(L);
    if (!socket)
        return 0;
    const std::string text = argument<std::string>(L, 2);
    if (text.find('\0') != std::string::npos)
        socket->send(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()));
    else
        socket->send(text);
    return 0;
}

int lua_websocket_registerScriptHandler(lua_State* L) {
    ToluaArguments(L, "registerScriptHandler").userType(1, kType).function(2).number(3).end(4);
    if (auto* socket = socket_of(L)) {
        const ScriptHandlerKind kind = handler_kind_argument(L, 3, "registerScriptHandler", kFirstHandlerKind);
        replace_script_handler(L, 2, socket, kind);
    }
    return 0;
}

int lua_websocket_unregisterScriptHandler(lua_State* L) {
    ToluaArguments(L, "unregisterScriptHandler").userType(1, kType).number(2).end(3);
    if (auto* socket = socket_of(L))
        ScriptHandlerMgr::getInstance()->unregisterScriptHandler(
            socket, handler_kind_argument(L, 2, "unregisterScriptHandler", kFirstHandlerKind));
    return 0;
}

const FunctionRow kSocketFunctions[] = {
    {"create", guarded<lua_websocket_create>},
    {"createByAProtocol", guarded<lua_websocket_createByAProtocol>},
    {"createByProtocolArray", guarded<lua_websocket_createByProtocolArray>},
    {"getReadyState", guarded<lua_websocket_getReadyState>},
    {"close", guarded<lua_websocket_close>},
    {"sendString", guarded<lua_websocket_sendString>},
};

const FunctionRow kHandlerFunctions[] = {
    {"registerScriptHandler", guarded<lua_websocket_registerScriptHandler>},
    {"unregisterScriptHandler", guarded<lua_websocket_unregisterScriptHandler>},
};

} // namespace

int register_websocket_bindings(lua_State* L) {
    tolua_open(L);
    tolua_usertype(L, kType);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "WebSocket", kType, "", cocos2d::binding::collector<LuaWebSocket>.get());
    tolua_beginmodule(L, "WebSocket");
    add_functions(L, kType, kSocketFunctions);
    tolua_endmodule(L);
    tolua_endmodule(L);
    record_lua_class(typeid(LuaWebSocket), "WebSocket", kType);
    return 1;
}

int extend_WebSocket(lua_State* L) {
    if (!L)
        return 1;
    lua_pushstring(L, kType);
    lua_rawget(L, LUA_REGISTRYINDEX); // the class table
    if (lua_istable(L, -1))
        add_functions(L, kType, kHandlerFunctions);
    lua_pop(L, 1);
    return 1;
}
