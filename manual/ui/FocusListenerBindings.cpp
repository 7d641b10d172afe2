#include "manual/ui/UiModule.h"

#include <lua.hpp>

#include "engine/base/events/EventListenerFocus.h"
#include "engine/ui/Widget.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStackGuard.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// The listener's focus changes go to its kind-57 handler as found when the focus moves, so a
// replaced handler is never called and a clone calls its own copy.
void forward_focus(EventListenerFocus* listener) {
    listener->onFocusChanged = [listener](ui::Widget* lost, ui::Widget* gained) {
        const int handler = ScriptHandlerMgr::getInstance()->findObjectHandler(static_cast<Ref*>(listener),
                                                                               ScriptHandlerKind::FocusListener);
        if (!handler)
            return;
        LuaStack* stack = LuaEngine::getInstance()->getStack();
        lua_State* L = stack->getState();
        LuaStackGuard guard(L);
        push_native_object(L, "ccui.Widget", lost);
        push_native_object(L, "ccui.Widget", gained);
        stack->runHandler(handler, 2);
    };
}

int create(lua_State* L) {
    EventListenerFocus* listener = EventListenerFocus::create();
    if (!listener)
        return 0;
    push_native_object(L, "cc.EventListenerFocus", listener);
    return 1;
}

// listener:registerScriptHandler(function): replaces (and releases) an earlier handler.
int registerScriptHandler(lua_State* L) {
    EventListenerFocus* self = receiver<EventListenerFocus>(L);
    replace_script_handler(L, 2, static_cast<Ref*>(self), ScriptHandlerKind::FocusListener);
    forward_focus(self);
    return 0;
}

// The clone calls the same Lua function under a handler id of its own, so it keeps working
// after the source and its handler are gone.
void cloneFocusHandler(EventListenerFocus* source, EventListenerFocus* copy) {
    if (!source || !copy)
        return;
    ScriptHandlerMgr* handlers = ScriptHandlerMgr::getInstance();
    const int handler = handlers->findObjectHandler(static_cast<Ref*>(source), ScriptHandlerKind::FocusListener);
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    const int duplicate = handler && engine ? engine->duplicateHandler(handler) : 0;
    if (duplicate <= 0)
        return;
    handlers->registerScriptHandler(static_cast<Ref*>(copy), duplicate, ScriptHandlerKind::FocusListener);
    forward_focus(copy);
}

int clone(lua_State* L) {
    EventListenerFocus* self = receiver<EventListenerFocus>(L);
    EventListenerFocus* copy = EventListenerFocus::create();
    if (!copy)
        return 0;
    cloneFocusHandler(self, copy);
    push_native_object(L, "cc.EventListenerFocus", copy);
    return 1;
}

const FunctionRow focusRows[] = {
    {"create", counted<0, create>},
    {"registerScriptHandler", counted<1, registerScriptHandler>},
    {"clone", counted<0, clone>},
};

} // namespace

int register_focus_listener_bindings(lua_State* L) {
    extend_class(L, "cc.EventListenerFocus", focusRows);
    return 0;
}
