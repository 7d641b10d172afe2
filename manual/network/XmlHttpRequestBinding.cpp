// "cc.XMLHttpRequest": LuaMinXmlHttpRequest for scripts, pushed as an engine object (base
// "cc.Ref"). `new` autoreleases it, so it lives to the end of the frame unless a send keeps it.

#include <climits>
#include <string>

#include "engine/base/Log.h"
#include "lua-host/BindingKit.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/network/LuaMinXmlHttpRequest.h"
#include "manual/network/NetworkModule.h"
#include "manual/network/PeerBytes.h"

using namespace cocos2d::binding;
using cocos2d::ScriptHandlerKind;
using cocos2d::ScriptHandlerMgr;

namespace {

const char* const kType = "cc.XMLHttpRequest";
// "'open' function of XMLHttpRequest wrong number of arguments: 1, was expecting 2\n"
constexpr CountText kCount{"'%s' function of XMLHttpRequest", "\n", true};
constexpr CountText kNewCount{"XMLHttpRequest has", " \n"};

// The registry knows engine objects by their cocos2d::Ref part.
void* handler_key(LuaMinXmlHttpRequest* request) {
    return static_cast<cocos2d::Ref*>(request);
}

// --- properties: getters get (object, key), setters (object, value) ---

LuaMinXmlHttpRequest* property_owner(lua_State* L, const char* property) {
    const std::string name = std::string(kType) + "." + property;
    return receiver<LuaMinXmlHttpRequest>(L, name.c_str());
}

template <auto Get>
int get_property(lua_State* L) {
    const char* key = lua_tostring(L, 2);
    push_value(L, (property_owner(L, key ? key : "?")->*Get)());
    return 1;
}

// A setter's object, once it is known to have been given exactly one value.
LuaMinXmlHttpRequest* setter_owner(lua_State* L, const char* property, const char* setter) {
    auto* request = property_owner(L, property);
    check_count(L, 1, setter, kCount);
    return request;
}

// The two number properties take a number as it comes: anything else is 0.
int set_responseType(lua_State* L) {
    auto* request = setter_owner(L, "responseType", "setResponseType");
    request->setResponseType(plain_argument<int>(L, 2, "setResponseType"));
    return 0;
}

int set_withCredentials(lua_State* L) {
    auto* request = setter_owner(L, "withCredentials", "setWithCredentials");
    ToluaArguments(L, "setWithCredentials").boolean(2);
    request->setWithCredentials(lua_toboolean(L, 2) != 0);
    return 0;
}

int set_timeout(lua_State* L) {
    auto* request = setter_owner(L, "timeout", "setTimeout");
    // Out-of-range numbers are clamped, as a timeout means "at most this long"; NaN is none.
    const double value = plain_argument<double>(L, 2, "setTimeout");
    request->setTimeout(!(value > 0) ? 0u : value >= UINT_MAX ? UINT_MAX : static_cast<unsigned int>(value));
    return 0;
}

// JSON and array responses exist once the request is done without failure; text always. An
// array costs the script some 16 bytes per byte: a response too long for one is text only.
int get_response(lua_State* L) {
    auto* request = property_owner(L, "response");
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
        if (data.size() > kMaxPeerByteArray) {
            cocos2d::log("XMLHttpRequest: a response of %zu bytes is too long for a byte array (at most %zu)",
                         data.size(), kMaxPeerByteArray);
            return 0;
        }
        luaL_checkstack(L, 2, "XMLHttpRequest response");
        push_byte_array(L, data.data(), data.size());
        collect_for(L, data.size() * kLuaBytesPerArrayByte);
        return 1;
    }
    lua_pushlstring(L, data.data(), data.size());
    return 1;
}

// --- functions ---

int lua_xhr_new(lua_State* L) {
    auto* request = new LuaMinXmlHttpRequest();
    request->autorelease();
    push_value(L, request);
    return 1;
}

// request:open(method, url) and request:setRequestHeader(name, value): two texts.
template <void (LuaMinXmlHttpRequest::*Set)(const std::string&, const std::string&)>
int set_two_texts(lua_State* L) {
    auto* request = receiver<LuaMinXmlHttpRequest>(L);
    ToluaArguments(L, method_name(function_name(L))).string(2).string(3);
    (request->*Set)(argument<std::string>(L, 2), argument<std::string>(L, 3));
    return 0;
}

int lua_xhr_send(lua_State* L) {
    auto* request = receiver<LuaMinXmlHttpRequest>(L);
    if (argument_count(L) == 1 && lua_isstring(L, 2)) {
        const std::string body = argument<std::string>(L, 2);
        request->send(&body);
    } else {
        request->send(nullptr);
    }
    return 0;
}

int lua_xhr_abort(lua_State* L) {
    auto* request = receiver<LuaMinXmlHttpRequest>(L);
    if (argument_count(L) == 0)
        request->abort();
    return 0;
}

// An absent header is nil: it is an answer, not a wrong call. The value is copied before it is
// pushed: Lua collects first, and a finalizer's send() clears the headers.
int lua_xhr_getResponseHeader(lua_State* L) {
    auto* request = receiver<LuaMinXmlHttpRequest>(L);
    ToluaArguments(L, "getResponseHeader").string(2);
    const std::string* value = request->getResponseHeader(argument<std::string>(L, 2));
    if (value)
        push_value(L, std::string(*value));
    else
        lua_pushnil(L);
    return 1;
}

int lua_xhr_registerScriptHandler(lua_State* L) {
    auto* request = receiver<LuaMinXmlHttpRequest>(L);
    ToluaArguments(L, "registerScriptHandler").function(2);
    replace_script_handler(L, 2, handler_key(request), ScriptHandlerKind::XhrReadyStateChange);
    return 0;
}

int lua_xhr_unregisterScriptHandler(lua_State* L) {
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(handler_key(receiver<LuaMinXmlHttpRequest>(L)),
                                                             ScriptHandlerKind::XhrReadyStateChange);
    return 0;
}

struct Property {
    const char* name;
    Function get;
    Function set = Function{nullptr}; // none: read only
};

const Property kProperties[] = {
    {"responseType", guarded<get_property<&LuaMinXmlHttpRequest::getResponseType>>, guarded<set_responseType>},
    {"withCredentials", guarded<get_property<&LuaMinXmlHttpRequest::getWithCredentials>>, guarded<set_withCredentials>},
    {"timeout", guarded<get_property<&LuaMinXmlHttpRequest::getTimeout>>, guarded<set_timeout>},
    {"readyState", guarded<get_property<&LuaMinXmlHttpRequest::getReadyState>>},
    {"status", guarded<get_property<&LuaMinXmlHttpRequest::getStatus>>},
    {"statusText", guarded<get_property<&LuaMinXmlHttpRequest::getStatusText>>},
    {"responseText", guarded<get_property<&LuaMinXmlHttpRequest::getResponseData>>},
    {"response", guarded<get_response>},
};

const FunctionRow kFunctions[] = {
    {"new", counted<0, lua_xhr_new, kNewCount>},
    {"open", counted_between<2, INT_MAX, set_two_texts<&LuaMinXmlHttpRequest::open>, kCount>},
    {"send", guarded<lua_xhr_send>},
    {"abort", guarded<lua_xhr_abort>},
    {"setRequestHeader", counted<2, set_two_texts<&LuaMinXmlHttpRequest::setRequestHeader>, kCount>},
    {"getAllResponseHeaders", method<&LuaMinXmlHttpRequest::getAllResponseHeaders, kCount>},
    {"getResponseHeader", counted<1, lua_xhr_getResponseHeader, kCount>},
    {"registerScriptHandler", counted<1, lua_xhr_registerScriptHandler, kCount>},
    {"unregisterScriptHandler", counted<0, lua_xhr_unregisterScriptHandler, kCount>},
};

} // namespace

int register_xml_http_request_bindings(lua_State* L) {
    tolua_open(L);
    tolua_usertype(L, kType);
    tolua_usertype(L, "cc.Ref");
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "XMLHttpRequest", kType, "cc.Ref", nullptr);
    tolua_beginmodule(L, "XMLHttpRequest");
    for (const Property& property : kProperties)
        tolua_variable(L, property.name, property.get.get(), property.set.get());
    add_functions(L, kType, kFunctions);
    tolua_endmodule(L);
    tolua_endmodule(L);
    record_lua_class(typeid(LuaMinXmlHttpRequest), "XMLHttpRequest", kType);
    return 1;
}
