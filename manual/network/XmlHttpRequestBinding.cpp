// "cc.XMLHttpRequest": LuaMinXmlHttpRequest for scripts, pushed as an engine object (base
// "cc.Ref"). `new` autoreleases it, so it lives to the end of the frame unless a send keeps it.

#include <climits>
#include <string>

#include "lua-host/LuaObjectConversions.h"
#include "lua-host/ScriptHandlerMgr.h"
#include "lua-host/tolua_fix.h"
#include "manual/BindingSupport.h"
#include "manual/network/LuaMinXmlHttpRequest.h"
#include "manual/network/NetworkModule.h"

using cocos2d::ScriptHandlerKind;
using cocos2d::ScriptHandlerMgr;

namespace {

const char* const kType = "cc.XMLHttpRequest";

LuaMinXmlHttpRequest* request_or_raise(lua_State* L, const char* luaName) {
    auto* request = binding_receiver<LuaMinXmlHttpRequest>(L, kType);
    if (!request)
        raise_invalid_receiver(L, luaName);
    return request;
}

// The registry knows engine objects by their cocos2d::Ref part.
void* handler_key(LuaMinXmlHttpRequest* request) {
    return static_cast<cocos2d::Ref*>(request);
}

std::string string_argument(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

// --- properties: getters get (object, key), setters (object, value) ---

int get_responseType(lua_State* L) {
    lua_pushinteger(L, request_or_raise(L, "cc.XMLHttpRequest.responseType")->getResponseType());
    return 1;
}

int set_responseType(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest.responseType");
    const int count = binding_argument_count(L);
    if (count != 1)
        return raise_wrong_argument_count_as(
            L, "'setResponseType' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 1);
    ToluaArguments(L, "setResponseType").number(2);
    request->setResponseType(static_cast<int>(lua_tointeger(L, 2)));
    return 0;
}

int get_withCredentials(lua_State* L) {
    lua_pushboolean(L, request_or_raise(L, "cc.XMLHttpRequest.withCredentials")->getWithCredentials());
    return 1;
}

int set_withCredentials(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest.withCredentials");
    const int count = binding_argument_count(L);
    if (count != 1)
        return raise_wrong_argument_count_as(
            L, "'setWithCredentials' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 1);
    ToluaArguments(L, "setWithCredentials").boolean(2);
    request->setWithCredentials(lua_toboolean(L, 2) != 0);
    return 0;
}

int get_timeout(lua_State* L) {
    lua_pushnumber(L, request_or_raise(L, "cc.XMLHttpRequest.timeout")->getTimeout());
    return 1;
}

int set_timeout(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest.timeout");
    const int count = binding_argument_count(L);
    if (count != 1)
        return raise_wrong_argument_count_as(
            L, "'setTimeout' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n", count,
            1);
    ToluaArguments(L, "setTimeout").number(2);
    // Out-of-range numbers are clamped: converting them to unsigned would be undefined.
    const lua_Number value = lua_tonumber(L, 2);
    request->setTimeout(value <= 0 ? 0u : value >= UINT_MAX ? UINT_MAX : static_cast<unsigned int>(value));
    return 0;
}

int get_readyState(lua_State* L) {
    lua_pushinteger(L, request_or_raise(L, "cc.XMLHttpRequest.readyState")->getReadyState());
    return 1;
}

int get_status(lua_State* L) {
    lua_pushinteger(L, request_or_raise(L, "cc.XMLHttpRequest.status")->getStatus());
    return 1;
}

int get_statusText(lua_State* L) {
    const std::string& text = request_or_raise(L, "cc.XMLHttpRequest.statusText")->getStatusText();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int get_responseText(lua_State* L) {
    const std::string& data = request_or_raise(L, "cc.XMLHttpRequest.responseText")->getResponseData();
    lua_pushlstring(L, data.data(), data.size());
    return 1;
}

// JSON and array responses exist once the request is done without failure; text always.
int get_response(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest.response");
    const std::string& data = request->getResponseData();
    const int type = request->getResponseType();
    const bool done = request->getReadyState() == LuaMinXmlHttpRequest::DONE && !request->hasFailed();
    if (type == LuaMinXmlHttpRequest::RESPONSE_JSON || type == LuaMinXmlHttpRequest::RESPONSE_ARRAY_BUFFER) {
        if (!done)
            return 0;
        if (type == LuaMinXmlHttpRequest::RESPONSE_JSON) {
            lua_pushlstring(L, data.data(), data.size());
            return 1;
        }
        luaL_checkstack(L, 2, "XMLHttpRequest response");
        lua_createtable(L, static_cast<int>(data.size()), 0);
        for (size_t i = 0; i < data.size(); ++i) {
            lua_pushinteger(L, static_cast<unsigned char>(data[i]));
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
        return 1;
    }
    lua_pushlstring(L, data.data(), data.size());
    return 1;
}

// --- functions ---

int lua_xhr_new(lua_State* L) {
    const int count = binding_argument_count(L);
    if (count != 0)
        return raise_wrong_argument_count_as(L, "XMLHttpRequest has wrong number of arguments: %d, was expecting %d \n",
                                             count, 0);
    auto* request = new LuaMinXmlHttpRequest();
    request->autorelease();
    push_native_object(L, kType, request);
    return 1;
}

int lua_xhr_open(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:open");
    const int count = binding_argument_count(L);
    if (count < 2)
        return raise_wrong_argument_count_as(
            L, "'open' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n", count, 2);
    ToluaArguments(L, "open").string(2).string(3);
    request->open(string_argument(L, 2), string_argument(L, 3));
    return 0;
}

int lua_xhr_send(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:send");
    if (binding_argument_count(L) == 1 && lua_isstring(L, 2)) {
        const std::string body = string_argument(L, 2);
        request->send(&body);
    } else {
        request->send(nullptr);
    }
    return 0;
}

int lua_xhr_abort(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:abort");
    if (binding_argument_count(L) == 0)
        request->abort();
    return 0;
}

int lua_xhr_setRequestHeader(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:setRequestHeader");
    const int count = binding_argument_count(L);
    if (count != 2)
        return raise_wrong_argument_count_as(
            L, "'setRequestHeader' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 2);
    ToluaArguments(L, "setRequestHeader").string(2).string(3);
    request->setRequestHeader(string_argument(L, 2), string_argument(L, 3));
    return 0;
}

int lua_xhr_getAllResponseHeaders(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:getAllResponseHeaders");
    const int count = binding_argument_count(L);
    if (count != 0)
        return raise_wrong_argument_count_as(
            L, "'getAllResponseHeaders' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 0);
    const std::string all = request->getAllResponseHeaders();
    lua_pushlstring(L, all.data(), all.size());
    return 1;
}

// An absent header is nil: it is an answer, not a wrong call.
int lua_xhr_getResponseHeader(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:getResponseHeader");
    const int count = binding_argument_count(L);
    if (count != 1)
        return raise_wrong_argument_count_as(
            L, "'getResponseHeader' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 1);
    ToluaArguments(L, "getResponseHeader").string(2);
    const std::string* value = request->getResponseHeader(string_argument(L, 2));
    if (value)
        lua_pushlstring(L, value->data(), value->size());
    else
        lua_pushnil(L);
    return 1;
}

int lua_xhr_registerScriptHandler(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:registerScriptHandler");
    const int count = binding_argument_count(L);
    if (count != 1)
        return raise_wrong_argument_count_as(
            L, "'registerScriptHandler' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 1);
    ToluaArguments(L, "registerScriptHandler").function(2);
    const int handler = toluafix_register_function(L, 2);
    ScriptHandlerMgr::getInstance()->registerScriptHandler(handler_key(request), handler,
                                                           ScriptHandlerKind::XhrReadyStateChange);
    return 0;
}

int lua_xhr_unregisterScriptHandler(lua_State* L) {
    auto* request = request_or_raise(L, "cc.XMLHttpRequest:unregisterScriptHandler");
    const int count = binding_argument_count(L);
    if (count != 0)
        return raise_wrong_argument_count_as(
            L, "'unregisterScriptHandler' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            count, 0);
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(handler_key(request),
                                                             ScriptHandlerKind::XhrReadyStateChange);
    return 0;
}

int collect_request(lua_State* L) {
    auto* ref = static_cast<cocos2d::Ref*>(tolua_tousertype(L, 1, nullptr));
    delete dynamic_cast<LuaMinXmlHttpRequest*>(ref);
    return 0;
}

struct Property {
    const char* name;
    lua_CFunction get;
    lua_CFunction set;  // null: read only
};

const Property kProperties[] = {
    {"responseType", get_responseType, set_responseType},
    {"withCredentials", get_withCredentials, set_withCredentials},
    {"timeout", get_timeout, set_timeout},
    {"readyState", get_readyState, nullptr},
    {"status", get_status, nullptr},
    {"statusText", get_statusText, nullptr},
    {"responseText", get_responseText, nullptr},
    {"response", get_response, nullptr},
};

const luaL_Reg kFunctions[] = {
    {"new", lua_xhr_new},
    {"open", lua_xhr_open},
    {"send", lua_xhr_send},
    {"abort", lua_xhr_abort},
    {"setRequestHeader", lua_xhr_setRequestHeader},
    {"getAllResponseHeaders", lua_xhr_getAllResponseHeaders},
    {"getResponseHeader", lua_xhr_getResponseHeader},
    {"registerScriptHandler", lua_xhr_registerScriptHandler},
    {"unregisterScriptHandler", lua_xhr_unregisterScriptHandler},
};

} // namespace

int register_xml_http_request_bindings(lua_State* L) {
    tolua_open(L);
    tolua_usertype(L, kType);
    tolua_usertype(L, "cc.Ref");
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "XMLHttpRequest", kType, "cc.Ref", collect_request);
    tolua_beginmodule(L, "XMLHttpRequest");
    for (const Property& property : kProperties)
        tolua_variable(L, property.name, property.get, property.set);
    for (const luaL_Reg& function : kFunctions)
        tolua_function(L, function.name, function.func);
    tolua_endmodule(L);
    tolua_endmodule(L);
    record_lua_class(typeid(LuaMinXmlHttpRequest), "XMLHttpRequest", kType);
    return 1;
}
