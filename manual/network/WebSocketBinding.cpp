// "cc.WebSocket": LuaWebSocket for scripts. Sockets made here belong to Lua: the class's
// collector deletes them once the last Lua reference is gone.

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "lua-host/LuaObjectConversions.h"
#include "lua-host/ScriptHandlerMgr.h"
#include "lua-host/tolua_fix.h"
#include "manual/BindingSupport.h"
#include "manual/network/LuaWebSocket.h"
#include "manual/network/NetworkModule.h"

using cocos2d::ScriptHandlerKind;

namespace {

const char* const kType = "cc.WebSocket";
// Script kinds 0-3 (open, message, close, error) are the handler kinds 16-19.
const int kFirstHandlerKind = static_cast<int>(ScriptHandlerKind::WebSocketOpen);

int collect_web_socket(lua_State* L) {
    delete static_cast<LuaWebSocket*>(tolua_tousertype(L, 1, nullptr));
    return 0;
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
    return push_new_socket(L, tolua_tostring(L, 2, ""), {});
}

int lua_websocket_createByAProtocol(lua_State* L) {
    ToluaArguments(L, "createByAProtocol").userTable(1, kType).string(2).string(3).end(4);
    return push_new_socket(L, tolua_tostring(L, 2, ""), {tolua_tostring(L, 3, "")});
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
    return push_new_socket(L, tolua_tostring(L, 2, ""), protocols_from(array));
}

int lua_websocket_getReadyState(lua_State* L) {
    ToluaArguments(L, "getReadyState").userType(1, kType).end(2);
    auto* socket = binding_receiver<LuaWebSocket>(L, kType);
    lua_pushinteger(L, socket ? static_cast<int>(socket->getReadyState()) : -1);
    return 1;
}

int lua_websocket_close(lua_State* L) {
    ToluaArguments(L, "close").userType(1, kType).end(2);
    if (auto* socket = binding_receiver<LuaWebSocket>(L, kType))
        socket->close();
    return 0;
}

// Text with a zero byte inside cannot travel as a text message; it goes as binary, whole.
int lua_websocket_sendString(lua_State* L) {
    ToluaArguments(L, "sendString").userType(1, kType).string(2).end(3);
    auto* socket = binding_receiver<LuaWebSocket>(L, kType);
    if (!socket)
        return 0;
    size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    if (std::strlen(text) != length)
        socket->send(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(length));
    else
        socket->send(std::string(text, length));
    return 0;
}

int lua_websocket_registerScriptHandler(lua_State* L) {
    ToluaArguments(L, "registerScriptHandler").userType(1, kType).function(2).number(3).end(4);
    auto* socket = binding_receiver<LuaWebSocket>(L, kType);
    if (!socket)
        return 0;
    const int handler = toluafix_register_function(L, 2);
    const int kind = static_cast<int>(tolua_tonumber(L, 3, 0)) + kFirstHandlerKind;
    cocos2d::ScriptHandlerMgr::getInstance()->registerScriptHandler(socket, handler,
                                                                    static_cast<ScriptHandlerKind>(kind));
    return 0;
}

int lua_websocket_unregisterScriptHandler(lua_State* L) {
    ToluaArguments(L, "unregisterScriptHandler").userType(1, kType).number(2).end(3);
    auto* socket = binding_receiver<LuaWebSocket>(L, kType);
    if (!socket)
        return 0;
    const int kind = static_cast<int>(tolua_tonumber(L, 2, 0)) + kFirstHandlerKind;
    cocos2d::ScriptHandlerMgr::getInstance()->unregisterScriptHandler(socket, static_cast<ScriptHandlerKind>(kind));
    return 0;
}

const luaL_Reg kSocketFunctions[] = {
    {"create", lua_websocket_create},
    {"createByAProtocol", lua_websocket_createByAProtocol},
    {"createByProtocolArray", lua_websocket_createByProtocolArray},
    {"getReadyState", lua_websocket_getReadyState},
    {"close", lua_websocket_close},
    {"sendString", lua_websocket_sendString},
};

const luaL_Reg kHandlerFunctions[] = {
    {"registerScriptHandler", lua_websocket_registerScriptHandler},
    {"unregisterScriptHandler", lua_websocket_unregisterScriptHandler},
};

} // namespace

int register_websocket_bindings(lua_State* L) {
    tolua_open(L);
    tolua_usertype(L, kType);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "WebSocket", kType, "", collect_web_socket);
    tolua_beginmodule(L, "WebSocket");
    for (const luaL_Reg& function : kSocketFunctions)
        tolua_function(L, function.name, function.func);
    tolua_endmodule(L);
    tolua_endmodule(L);
    record_lua_class(typeid(LuaWebSocket), "WebSocket", kType);
    return 1;
}

int extend_WebSocket(lua_State* L) {
    if (!L)
        return 1;
    lua_pushstring(L, kType);
    lua_rawget(L, LUA_REGISTRYINDEX);  // the class table
    if (lua_istable(L, -1)) {
        for (const luaL_Reg& function : kHandlerFunctions) {
            lua_pushstring(L, function.name);
            lua_pushcfunction(L, function.func);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
    return 1;
}
