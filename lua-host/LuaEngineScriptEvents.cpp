// The engine's script events (ScriptEventKind) turned into Lua handler calls.
#include <lua.h>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/events/Acceleration.h"
#include "engine/base/events/Touch.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStackGuard.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

namespace cocos2d {

namespace {

// Indexed by the node event action, the touch phase.
const char* const kNodeEventNames[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};
const char* const kTouchPhaseNames[] = {"began", "moved", "ended", "cancelled"};

// Returns the name at index, or nullptr when index is negative or past the table's end. For
// example, node event action 1 gives "exit", and 5 gives nullptr. Every caller treats nullptr as
// an event with nothing to send and returns 0.
template <size_t N>
const char* nameAt(const char* const (&names)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? names[index] : nullptr;
}

// Key codes that dispatchKeypad compares against; any other key code reaches the handler as nil.
const int kKeyBack = 7;
const int kKeyMenu = 18;
// How many low bits of a control-event mask dispatchControlEvent scans. Bit b maps to handler kind
// ControlEventFirst + b, so mask bits 9 and above are never dispatched.
const int kControlEventBits = 9;

Ref* asRef(void* object) {
    return static_cast<Ref*>(object);
}

Vec2 glLocationOf(const Touch* touch) {
    return Director::getInstance()->convertToGL(touch->getLocationInView());
}

using Dispatch = int (LuaEngine::*)(void*);
// Indexed by ScriptEventKind.
const Dispatch kDispatchByKind[] = {
    &LuaEngine::dispatchNodeEvent,   &LuaEngine::dispatchMenuItemClick, &LuaEngine::dispatchCallFunc,
    &LuaEngine::dispatchSchedule,    &LuaEngine::dispatchLayerTouch,    &LuaEngine::dispatchLayerTouches,
    &LuaEngine::dispatchKeypad,      &LuaEngine::dispatchAccelerometer, &LuaEngine::dispatchControlEvent,
    &LuaEngine::dispatchCommonEvent,
};

} // namespace

// Picks the dispatcher by the event's kind, so the order of kDispatchByKind must follow
// ScriptEventKind. A null event, or a kind outside the table's ten entries, returns 0 without
// touching the Lua stack.
int LuaEngine::sendScriptEvent(ScriptEvent* event) {
    if (!event) {
        return 0;
    }
    const int kind = static_cast<int>(event->kind);
    if (kind < 0 || static_cast<size_t>(kind) >= sizeof(kDispatchByKind) / sizeof(kDispatchByKind[0])) {
        return 0;
    }
    LuaStackGuard guard(_stack->getState());
    return (this->*kDispatchByKind[kind])(event->data);
}

// The record's value points at an int action, and its name is the handler's only argument. Both a
// missing handler and an action outside kNodeEventNames return 0 before anything is pushed.
int LuaEngine::dispatchNodeEvent(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    if (!record || !record->nativeObject || !record->value) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::NodeEvent));
    const char* name = nameAt(kNodeEventNames, *static_cast<int*>(record->value));
    if (!handler || !name) {
        return 0;
    }
    _stack->pushString(name);
    return _stack->runHandler(handler, 1);
}

int LuaEngine::dispatchMenuItemClick(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    if (!record || !record->nativeObject) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::MenuItemClick));
    if (!handler) {
        return 0;
    }
    // The native object is read as a Node only for its tag. The handler receives (tag, item), in
    // that order.
    auto* item = static_cast<Node*>(asRef(record->nativeObject));
    _stack->pushInt(item->getTag());
    _stack->pushObject(item, "cc.MenuItem");
    return _stack->runHandler(handler, 2);
}

int LuaEngine::dispatchCallFunc(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    if (!record || !record->nativeObject) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::CallFuncAction));
    if (!handler) {
        return 0;
    }
    // With no value, the handler runs with no arguments; otherwise the value goes as its one
    // argument, typed cc.Node.
    if (!record->value) {
        return _stack->runHandler(handler, 0);
    }
    _stack->pushObject(static_cast<Node*>(record->value), "cc.Node");
    return _stack->runHandler(handler, 1);
}

// Unlike the node-bound events, the handler id comes straight from the record, not from handlerOf.
// The elapsed time is the only argument.
int LuaEngine::dispatchSchedule(void* data) {
    auto* record = static_cast<SchedulerScriptData*>(data);
    if (!record) {
        return 0;
    }
    _stack->pushFloat(record->elapse);
    return _stack->runHandler(record->handler, 1);
}

int LuaEngine::dispatchLayerTouch(void* data) {
    auto* record = static_cast<TouchScriptData*>(data);
    if (!record || !record->nativeObject || !record->touch) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::LayerTouch));
    const char* phase = nameAt(kTouchPhaseNames, record->phase);
    if (!handler || !phase) {
        return 0;
    }
    // The touch's view location is converted to GL coordinates through the Director. The handler
    // receives (phase, x, y).
    const Vec2 point = glLocationOf(record->touch);
    _stack->pushString(phase);
    _stack->pushFloat(point.x);
    _stack->pushFloat(point.y);
    return _stack->runHandler(handler, 3);
}

int LuaEngine::dispatchLayerTouches(void* data) {
    auto* record = static_cast<TouchesScriptData*>(data);
    if (!record || !record->nativeObject || record->touches.empty()) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::LayerTouch));
    const char* phase = nameAt(kTouchPhaseNames, record->phase);
    if (!handler || !phase) {
        return 0;
    }
    // The handler receives the phase and one flat array holding three slots per touch. For
    // example, two touches fill slots 1 to 6 as {x1, y1, id1, x2, y2, id2}.
    lua_State* L = _stack->getState();
    _stack->pushString(phase);
    lua_newtable(L);
    int slot = 1;
    for (const Touch* touch : record->touches) {
        const Vec2 point = glLocationOf(touch);
        lua_pushnumber(L, point.x);
        lua_rawseti(L, -2, slot++);
        lua_pushnumber(L, point.y);
        lua_rawseti(L, -2, slot++);
        lua_pushinteger(L, touch->getId());
        lua_rawseti(L, -2, slot++);
    }
    return _stack->runHandler(handler, 2);
}

int LuaEngine::dispatchKeypad(void* data) {
    auto* record = static_cast<KeypadScriptData*>(data);
    if (!record || !record->nativeObject) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::Keypad));
    if (!handler) {
        return 0;
    }
    // Only the two known key codes get a name; every other key still calls the handler, with nil.
    if (record->keyCode == kKeyBack) {
        _stack->pushString("backClicked");
    } else if (record->keyCode == kKeyMenu) {
        _stack->pushString("menuClicked");
    } else {
        _stack->pushNil();
    }
    return _stack->runHandler(handler, 1);
}

int LuaEngine::dispatchAccelerometer(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    if (!record || !record->nativeObject || !record->value) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::Accelerometer));
    if (!handler) {
        return 0;
    }
    // All four fields, the timestamp included, are narrowed to float before being pushed as (x, y,
    // z, timestamp).
    const auto* acceleration = static_cast<const Acceleration*>(record->value);
    _stack->pushFloat(static_cast<float>(acceleration->x));
    _stack->pushFloat(static_cast<float>(acceleration->y));
    _stack->pushFloat(static_cast<float>(acceleration->z));
    _stack->pushFloat(static_cast<float>(acceleration->timestamp));
    return _stack->runHandler(handler, 4);
}

int LuaEngine::dispatchControlEvent(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    if (!record || !record->nativeObject || !record->value) {
        return 0;
    }
    // Each set bit that has a registered handler gets its own call, with the object and the whole
    // mask as arguments. Each call is inside its own guard, so one call's leftovers do not pile up
    // under the next. For example, mask 5 sets bits 0 and 2 and runs the handlers for kinds
    // ControlEventFirst and ControlEventFirst + 2. The result is that of the last handler run, or
    // 0 if none ran.
    const int mask = *static_cast<int*>(record->value);
    int result = 0;
    for (int bit = 0; bit < kControlEventBits; ++bit) {
        if (!(mask & (1 << bit))) {
            continue;
        }
        const int kind = static_cast<int>(ScriptHandlerKind::ControlEventFirst) + bit;
        const int handler = handlerOf(record->nativeObject, kind);
        if (!handler) {
            continue;
        }
        LuaStackGuard guard(_stack->getState());
        _stack->pushObject(asRef(record->nativeObject), "cc.Ref");
        _stack->pushInt(mask);
        result = _stack->runHandler(handler, 2);
    }
    return result;
}

// Handler id 0 means no handler. The event name is always the first argument; a source object,
// when present, is pushed second under its class name, falling back to cc.Ref when that name is
// empty.
int LuaEngine::dispatchCommonEvent(void* data) {
    auto* record = static_cast<CommonScriptData*>(data);
    if (!record || record->handler == 0) {
        return 0;
    }
    _stack->pushString(record->eventName.c_str());
    if (!record->eventSource) {
        return _stack->runHandler(record->handler, 1);
    }
    const std::string& type = record->eventSourceClassName;
    _stack->pushObject(record->eventSource, type.empty() ? "cc.Ref" : type.c_str());
    return _stack->runHandler(record->handler, 2);
}

} // namespace cocos2d
