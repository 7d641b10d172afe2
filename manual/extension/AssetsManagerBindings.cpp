/*
 * Carries an assets manager's reports and an assets-manager-ex's events to Lua functions.
 * setDelegate makes a LuaAssetsManagerDelegateProtocol bridge on first use, installs it as both
 * the manager's user object and its delegate, then registers the function for the chosen kind
 * against the bridge. The bridge's onError, onProgress and onSuccess all go through report, which
 * reaches the engine only when a handler of that kind is registered. The listener's create
 * registers the function, wraps it in a callback that pushes each event, and records the id on the
 * listener.
 */
#include "manual/extension/AssetsManagerBindings.h"

#include <new>

#include <lua.hpp>

#include "engine/extension/AssetsManagerEx.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStackGuard.h"
#include "lua-host/handlers/ScriptEventValues.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using namespace cocos2d::extension;

namespace {

constexpr int kAssetsKindOffset = static_cast<int>(ScriptHandlerKind::AssetsProgress);

void report(LuaAssetsManagerDelegateProtocol* bridge, ScriptHandlerKind kind, int value) {
    // With nothing registered for this kind on the bridge, the engine is never called.
    if (!ScriptHandlerMgr::getInstance()->findObjectHandler(static_cast<Ref*>(bridge), kind))
        return;
    AssetsManagerScriptValue scriptValue{value};
    // data points at the local scriptValue, so the event only stays valid for the
    // handleScriptEvent call below.
    BasicScriptData data(static_cast<Ref*>(bridge), &scriptValue);
    LuaEngine::getInstance()->handleScriptEvent(static_cast<int>(kind), &data);
}

// manager:setDelegate(function, type): one bridge per manager, made on first use (and kept as
// its user object); every call registers one more kind against it.
int assetsManager_setDelegate(lua_State* L) {
    AssetsManager* self = receiver<AssetsManager>(L);
    const ScriptHandlerKind kind = handler_kind_argument(L, 3, function_name(L), kAssetsKindOffset);
    // A manager with no delegate, or one that is not a bridge, gets a new bridge in its place.
    auto* bridge = dynamic_cast<LuaAssetsManagerDelegateProtocol*>(self->getDelegate());
    if (!bridge) {
        bridge = new (std::nothrow) LuaAssetsManagerDelegateProtocol();
        // If allocation fails the call answers nothing and no handler is registered.
        if (!bridge)
            return 0;
        self->setUserObject(bridge);
        self->setDelegate(bridge);
        // The user object now holds the bridge, so the creation reference is dropped.
        bridge->release();
    }
    replace_script_handler(L, 2, static_cast<Ref*>(bridge), kind);
    return 0;
}

// cc.EventListenerAssetsManagerEx:create(manager, function) -> the listener; each event is
// pushed as a cc.EventAssetsManagerEx. The function's id goes with the listener's script object.
int listener_create(lua_State* L) {
    AssetsManagerEx* manager = nullptr;
    // A missing manager or one whose object is gone is rejected before any function id is taken.
    if (!read_native_object(L, 2, "cc.AssetsManagerEx", &manager, function_name(L)) || !manager)
        return raise_invalid_arguments(L, function_name(L));
    const int handler = toluafix_register_function(L, 3);
    auto* listener = EventListenerAssetsManagerEx::create(manager, [handler](EventAssetsManagerEx* event) {
        LuaStack* stack = LuaEngine::getInstance()->getStack();
        LuaStackGuard guard(stack->getState());
        push_native_object(stack->getState(), "cc.EventAssetsManagerEx", event);
        stack->runHandler(handler, 1);
    });
    if (!listener) {
        // The id was taken before the listener was made, so it is released when no listener exists
        // to own it.
        LuaEngine::getInstance()->releaseHandler(handler);
        return 0;
    }
    ScriptHandlerMgr::getInstance()->addCustomHandler(static_cast<Ref*>(listener), handler);
    push_native_object(L, "cc.EventListenerAssetsManagerEx", listener);
    return 1;
}

const FunctionRow assetsManagerRows[] = {{"setDelegate", counted<2, assetsManager_setDelegate>}};
constexpr CountText kListenerCount{"%s has", " \n", true};
const FunctionRow listenerRows[] = {{"create", counted<2, listener_create, kListenerCount>}};

} // namespace

LuaAssetsManagerDelegateProtocol::~LuaAssetsManagerDelegateProtocol() {
    // Unregisters every handler kind held against this bridge, so none outlives it.
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(static_cast<Ref*>(this));
}

void LuaAssetsManagerDelegateProtocol::onError(int errorCode) {
    report(this, ScriptHandlerKind::AssetsError, errorCode);
}

void LuaAssetsManagerDelegateProtocol::onProgress(int percent) {
    report(this, ScriptHandlerKind::AssetsProgress, percent);
}

void LuaAssetsManagerDelegateProtocol::onSuccess() {
    report(this, ScriptHandlerKind::AssetsSuccess, 0);
}

void extend_AssetsManager(lua_State* L) {
    extend_class(L, "cc.AssetsManager", assetsManagerRows);
}

void extend_EventListenerAssetsManagerEx(lua_State* L) {
    extend_class(L, "cc.EventListenerAssetsManagerEx", listenerRows);
}
