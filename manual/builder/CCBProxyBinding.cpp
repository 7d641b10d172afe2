/*
 * Exposes CCBProxy to Lua as "cc.CCBProxy" under "cc.Layer", and adds load to "cc.CCBReader" and
 * setCallFuncForLuaCallbackNamed to "cc.CCBAnimationManager". Each wrapper takes its receiver at
 * index 1 and its arguments from index 2, calls the native method and pushes the result. Object
 * arguments go through loose_object, so a value of the wrong type reaches native code as null
 * instead of raising an error.
 */
#include "manual/builder/CocosBuilderModule.h"

#include <lua.hpp>
#include <tolua++.h>

#include "engine/builder/CCBAnimationManager.h"
#include "engine/builder/CCBReader.h"
#include "lua-host/BindingKit.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "manual/builder/CCBProxy.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using cocosbuilder::CCBAnimationManager;
using cocosbuilder::CCBReader;

namespace {

// These argument-count texts differ only in their blanks, and each wrapper below uses the one its
// message must keep, so swapping them changes the text scripts see.
constexpr CountText kProxyCount{"%s function of CCBProxy has", "\n"};
constexpr CountText kProxyCountTwoBlanks{"%s function of CCBProxy  has", "\n"};
constexpr CountText kLeadingBlankCount{" %s has", "\n"};

// An object argument read the loose way scripts of the builder expect (no type error), but only
// ever taken as a T when it is one: anything else reads as null.
template <class T>
T* loose_object(lua_State* L, int index) {
    T* object = nullptr;
    // A failed read resets object, so a userdata of another class reads as null, just as a number
    // or string does.
    if (lua_isuserdata(L, index) && !read_native_object(L, index, "cc.Ref", &object, ""))
        object = nullptr;
    return object;
}

int proxy_create(lua_State* L) {
    push_value(L, CCBProxy::create());
    return 1;
}

int proxy_createCCBReader(lua_State* L) {
    push_value(L, receiver<CCBProxy>(L)->createCCBReader());
    return 1;
}

// proxy:readCCBFromFile(fileName, reader [, setOwner = true])
int proxy_readCCBFromFile(lua_State* L) {
    // The count leaves out the receiver, so the name is at index 2, the reader at 3 and setOwner
    // at 4.
    const int count = check_count(L, 2, 3, 2, "cc.CCBReader:readCCBFromFile", kProxyCountTwoBlanks);
    CCBProxy* proxy = receiver<CCBProxy>(L);
    // lua_isstring also accepts numbers, which arrive as their text; any other value gives a null
    // name, for which readCCBFromFile answers null.
    const char* fileName = lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    // With two arguments the proxy owns the file; with three, only nil and false turn ownership
    // off, so readCCBFromFile("a.ccbi", r, 0) still sets the owner.
    const bool setOwner = count < 3 || lua_toboolean(L, 4);
    push_value(L, proxy->readCCBFromFile(fileName, loose_object<CCBReader>(L, 3), setOwner));
    return 1;
}

int proxy_getNodeTypeName(lua_State* L) {
    const char* name = receiver<CCBProxy>(L)->getNodeTypeName(loose_object<Ref>(L, 2));
    push_value(L, name);
    return 1;
}

// proxy:setCallback(node, function [, controlEvents = 1]); events that are no number are 0.
int proxy_setCallback(lua_State* L) {
    const int count = check_count(L, 2, 3, 2, function_name(L), kLeadingBlankCount);
    CCBProxy* proxy = receiver<CCBProxy>(L);
    // For example, 5 (bits 0 and 2) keeps handlers for two control events; a menu item ignores the
    // value.
    const int events = count == 3 ? plain_argument<int>(L, 4) : 1;
    // For each handler kind, this replaces the node's handler of that kind with the function at
    // index 3.
    proxy->setCallback(
        loose_object<Node>(L, 2), [L](Ref* node, ScriptHandlerKind kind) { replace_script_handler(L, 3, node, kind); },
        events);
    return 0;
}

// reader:load(fileName [, owner [, parentSize]])
int reader_load(lua_State* L) {
    // One to three arguments choose the overload below: the file alone, then with an owner, then
    // with an owner and a parent size.
    const int count = check_count(L, 1, 3, 1, function_name(L));
    CCBReader* reader = receiver<CCBReader>(L);
    std::string fileName;
    // A name that does not read ends the call with no result pushed, and so does a parent size
    // that does not read.
    if (!read_std_string(L, 2, &fileName, function_name(L)))
        return 0;
    Node* node = nullptr;
    if (count == 1) {
        node = reader->readNodeGraphFromFile(fileName.c_str());
    } else if (count == 2) {
        node = reader->readNodeGraphFromFile(fileName.c_str(), loose_object<Ref>(L, 3));
    } else {
        Size parentSize;
        if (!read_size(L, 4, &parentSize, function_name(L)))
            return 0;
        node = reader->readNodeGraphFromFile(fileName.c_str(), loose_object<Ref>(L, 3), parentSize);
    }
    push_value(L, node);
    return 1;
}

// manager:setCallFuncForLuaCallbackNamed(callFunc, name)
int animationManager_setCallFuncForLuaCallbackNamed(lua_State* L) {
    CCBAnimationManager* manager = receiver<CCBAnimationManager>(L);
    // Only a real string names the callback; a number or any other value gives the empty name.
    const std::string name = lua_type(L, 3) == LUA_TSTRING ? lua_tostring(L, 3) : "";
    manager->setCallFunc(loose_object<CallFunc>(L, 2), name);
    return 0;
}

// Counted rows carry their fixed argument count; guarded ones count inside the wrapper with
// check_count, where the optional arguments are handled.
const FunctionRow proxyRows[] = {
    {"create", counted<0, proxy_create, kProxyCount>},
    {"createCCBReader", counted<0, proxy_createCCBReader, kProxyCountTwoBlanks>},
    {"readCCBFromFile", guarded<proxy_readCCBFromFile>},
    {"getNodeTypeName", counted<1, proxy_getNodeTypeName, kLeadingBlankCount>},
    {"setCallback", guarded<proxy_setCallback>},
};
const FunctionRow readerRows[] = {{"load", guarded<reader_load>}};
const FunctionRow animationManagerRows[] = {
    {"setCallFuncForLuaCallbackNamed", counted<2, animationManager_setCallFuncForLuaCallbackNamed>},
};

} // namespace

int register_ccb_proxy_binding(lua_State* L) {
    tolua_open(L);
    tolua_usertype(L, "cc.CCBProxy");
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "CCBProxy", "cc.CCBProxy", "cc.Layer", nullptr);
    tolua_beginmodule(L, "CCBProxy");
    add_functions(L, "cc.CCBProxy", proxyRows);
    tolua_endmodule(L);
    tolua_endmodule(L);
    // Objects of the class are pushed as proxies; the short name stays out of class_lua_names.
    native_type_lua_names[native_type_key(typeid(CCBProxy))] = "cc.CCBProxy";
    return 1;
}

int register_cocosbuilder_manual_bindings(lua_State* L) {
    // The proxy comes first; the two extensions then add to the generated reader classes only
    // where those class tables exist.
    register_ccb_proxy_binding(L);
    extend_class(L, "cc.CCBReader", readerRows);
    extend_class(L, "cc.CCBAnimationManager", animationManagerRows);
    return 0;
}
