#include "manual/core/ActionExtensions.h"

#include <lauxlib.h>

#include <memory>

#include "engine/2d/ActionCamera.h"
#include "engine/2d/ActionGrid.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/handlers/LuaCallFunc.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/ScriptCallbacks.h"
#include "manual/core/ClassExtension.h"
#include "manual/core/ObjectArguments.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// A call-func's extra value: a registry reference handed to the first run only, of the action or
// of any copy (they share this), and released after it or when the last copy goes. It is kept on
// the engine's main Lua state, which lives as long as the engine: the state the call came from
// may be a coroutine, collected once it is done, and is not the stack the handler runs on.
class ExtraValue {
public:
    ExtraValue(lua_State* L, int index) : _L(owner_state(L)) {
        lua_pushvalue(L, index);
        lua_xmove(L, _L, 1);
        _reference = luaL_ref(_L, LUA_REGISTRYINDEX);
    }
    ~ExtraValue() { release(); }
    ExtraValue(const ExtraValue&) = delete;
    ExtraValue& operator=(const ExtraValue&) = delete;

    // Pushes the value when it is a table still to be delivered; answers whether it pushed.
    // Either way the value is delivered now.
    bool pushOnce() {
        if (_reference == LUA_NOREF)
            return false;
        lua_rawgeti(_L, LUA_REGISTRYINDEX, _reference);
        release();
        if (lua_istable(_L, -1))
            return true;
        lua_pop(_L, 1);
        return false;
    }

private:
    void release() {
        if (_reference != LUA_NOREF)
            luaL_unref(_L, LUA_REGISTRYINDEX, _reference);
        _reference = LUA_NOREF;
    }

    lua_State* _L;
    int _reference = LUA_NOREF;
};

// cc.CallFunc:create(handler [, extra])
int callFunc_create(lua_State* L) {
    std::shared_ptr<ExtraValue> extra;
    if (argument_count(L) == 2)
        extra = std::make_shared<ExtraValue>(L, 3);
    const int handler = toluafix_register_function(L, 2);
    auto* action = new LuaCallFunc();
    action->initWithCallback([extra](void* self, Node* target) {
        const int run = ScriptHandlerMgr::getInstance()->findObjectHandler(self, ScriptHandlerKind::CallFuncAction);
        if (!run)
            return;
        LuaStack* stack = LuaEngine::getInstance()->getStack();
        if (target)
            stack->pushObject(target, "cc.Node");
        else
            lua_pushnil(stack->getState());
        const int arguments = extra && extra->pushOnce() ? 2 : 1;
        stack->runHandler(run, arguments);
        stack->clearStack();
    });
    action->autorelease();
    ScriptHandlerMgr::getInstance()->registerScriptHandler(action, handler, ScriptHandlerKind::CallFuncAction);
    push_native_object(L, "cc.CallFunc", action);
    return 1;
}

// Class:create(actions table) or Class:create(action, ...): the actions among the arguments,
// in order; values that are not actions are skipped.
template <class Compound>
int compound_create(lua_State* L) {
    Vector<FiniteTimeAction*> actions;
    if (argument_count(L) == 1 && lua_istable(L, 2))
        read_native_vector(L, 2, &actions, function_name(L));
    else
        append_object_arguments(L, &actions);
    push_value(L, Compound::create(actions));
    return 1;
}

const FunctionRow callFuncRows[] = {{"create", counted_between<1, 2, callFunc_create>}};
const FunctionRow sequenceRows[] = {{"create", counted_between<1, kAnyCount, compound_create<Sequence>>}};
const FunctionRow spawnRows[] = {{"create", counted_between<1, kAnyCount, compound_create<Spawn>>}};

// action:reverse(): the reverse under its most derived registered Lua type, else under the Lua
// type of the class it was asked of; nil when the engine makes none.
template <class ActionClass, const char* LuaType>
int reverse(lua_State* L) {
    push_native_object(L, LuaType, receiver<ActionClass>(L)->reverse());
    return 1;
}

constexpr char kActionCamera[] = "cc.ActionCamera";
constexpr char kGridAction[] = "cc.GridAction";

const FunctionRow actionCameraRows[] = {{"reverse", counted<0, reverse<ActionCamera, kActionCamera>, kCountB>}};
const FunctionRow gridActionRows[] = {{"reverse", counted<0, reverse<GridAction, kGridAction>, kCountB>}};

} // namespace

void extend_CallFunc(lua_State* L) {
    extend_class(L, "cc.CallFunc", callFuncRows);
}

void extend_Sequence(lua_State* L) {
    extend_class(L, "cc.Sequence", sequenceRows);
}

void extend_Spawn(lua_State* L) {
    extend_class(L, "cc.Spawn", spawnRows);
}

void extend_ActionCamera(lua_State* L) {
    extend_class(L, "cc.ActionCamera", actionCameraRows);
}

void extend_GridAction(lua_State* L) {
    extend_class(L, "cc.GridAction", gridActionRows);
}
