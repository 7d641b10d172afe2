// Events that bindings hand over by handler kind: listeners, table views, assets managers and
// armatures.
#include <lua.h>

#include "engine/base/events/Acceleration.h"
#include "engine/base/events/Event.h"
#include "engine/base/events/Touch.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStackGuard.h"
#include "lua-host/handlers/ScriptEventValues.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

namespace cocos2d {

namespace {

// Inclusive at both ends, so each range covers every kind declared from first to last in
// ScriptHandlerKind.
bool kindIn(int kind, ScriptHandlerKind first, ScriptHandlerKind last) {
    return kind >= static_cast<int>(first) && kind <= static_cast<int>(last);
}

// Valid only when the void* was made from a Ref*.
Ref* asRef(void* object) {
    return static_cast<Ref*>(object);
}

// The record's object and value, when both are there.
BasicScriptData* completeRecord(void* data) {
    // A null record, object or value all give nullptr, so callers test a single pointer.
    auto* record = static_cast<BasicScriptData*>(data);
    return record && record->nativeObject && record->value ? record : nullptr;
}

} // namespace

// Routing depends on the declared ranges of ScriptHandlerKind. An incomplete record, or a kind in
// none of the ranges, answers 0 with the stack left as it was.
int LuaEngine::handleScriptEvent(int handlerKind, void* data) {
    if (!completeRecord(data)) {
        return 0;
    }
    // The dispatch methods below push without a guard of their own, so this guard restores the top
    // after any of them.
    LuaStackGuard guard(_stack->getState());
    using K = ScriptHandlerKind;
    if (kindIn(handlerKind, K::ScrollViewScroll, K::TableCellWillRecycle)) {
        return dispatchTableViewEvent(handlerKind, data);
    }
    if (kindIn(handlerKind, K::AssetsProgress, K::AssetsError)) {
        return dispatchAssetsManagerEvent(handlerKind, data);
    }
    if (handlerKind == static_cast<int>(K::ArmatureEvent)) {
        return dispatchArmatureEvent(data);
    }
    if (handlerKind == static_cast<int>(K::AccelerationListener)) {
        return dispatchAccelerationListenerEvent(data);
    }
    if (handlerKind == static_cast<int>(K::CustomListener)) {
        return dispatchCustomListenerEvent(data);
    }
    if (kindIn(handlerKind, K::KeyPressed, K::KeyReleased)) {
        return dispatchKeyboardListenerEvent(handlerKind, data);
    }
    if (kindIn(handlerKind, K::TouchBegan, K::TouchCancelled)) {
        return dispatchTouchListenerEvent(handlerKind, data);
    }
    if (kindIn(handlerKind, K::TouchesBegan, K::TouchesCancelled)) {
        return dispatchTouchesListenerEvent(handlerKind, data);
    }
    if (kindIn(handlerKind, K::MouseDown, K::MouseScroll)) {
        return dispatchMouseListenerEvent(handlerKind, data);
    }
    return 0;
}

int LuaEngine::handleScriptEventWithResult(int handlerKind, void* data, int resultCount,
                                           const ScriptResultReader& reader) {
    // Only kinds from TableCellSize to TableCellCount are answered here. Any other kind, an
    // incomplete record or a request for no results answers 0.
    if (!kindIn(handlerKind, ScriptHandlerKind::TableCellSize, ScriptHandlerKind::TableCellCount) ||
        !completeRecord(data) || resultCount < 1) {
        return 0;
    }
    lua_State* L = _stack->getState();
    LuaStackGuard guard(L);
    // The handler's results stay on the stack for the reader; they go once it has them.
    const int top = lua_gettop(L);
    const int handled = dispatchTableViewQuery(handlerKind, data, reader);
    lua_settop(L, top);
    return handled;
}

int LuaEngine::dispatchTableViewEvent(int handlerKind, void* data) {
    auto* record = completeRecord(data);
    if (!record) {
        return 0;
    }
    // The handler is found by the record's object and the kind being dispatched.
    const int handler = handlerOf(record->nativeObject, handlerKind);
    if (!handler) {
        return 0;
    }
    void* cell = static_cast<TableViewScriptValue*>(record->value)->value;
    // Kinds from TableCellTouched onward concern a cell and need one: they pass (tableView, cell),
    // while earlier kinds pass the table view alone. A cell kind with a null cell answers 0.
    const bool withCell = handlerKind >= static_cast<int>(ScriptHandlerKind::TableCellTouched);
    if (withCell && !cell) {
        return 0;
    }
    _stack->pushObject(asRef(record->nativeObject), "cc.TableView");
    if (!withCell) {
        return _stack->runHandler(handler, 1);
    }
    _stack->pushObject(asRef(cell), "cc.TableViewCell");
    return _stack->runHandler(handler, 2);
}

int LuaEngine::dispatchTableViewQuery(int handlerKind, void* data, const ScriptResultReader& reader) {
    auto* record = completeRecord(data);
    if (!record) {
        return 0;
    }
    const int handler = handlerOf(record->nativeObject, handlerKind);
    // Here the record's value holds a pointer to the cell index rather than a cell. A null pointer
    // is pushed as index 0.
    auto* index = static_cast<ssize_t*>(static_cast<TableViewScriptValue*>(record->value)->value);
    if (!handler) {
        return 0;
    }
    _stack->pushObject(asRef(record->nativeObject), "cc.TableView");
    // Example: a TableCellSize query for index 4 calls handler(tableView, 4) and asks for two
    // results, while TableCellAtIndex asks for one. Every other kind in range passes the table
    // view alone and asks for one result.
    switch (static_cast<ScriptHandlerKind>(handlerKind)) {
    case ScriptHandlerKind::TableCellSize:
        _stack->pushLong(index ? static_cast<long>(*index) : 0);
        return _stack->runFunctionWithResults(handler, 2, 2, reader);
    case ScriptHandlerKind::TableCellAtIndex:
        _stack->pushLong(index ? static_cast<long>(*index) : 0);
        return _stack->runFunctionWithResults(handler, 2, 1, reader);
    default:
        return _stack->runFunctionWithResults(handler, 1, 1, reader);
    }
}

int LuaEngine::dispatchAssetsManagerEvent(int handlerKind, void* data) {
    auto* record = completeRecord(data);
    const int handler = record ? handlerOf(record->nativeObject, handlerKind) : 0;
    if (!handler) {
        return 0;
    }
    // AssetsSuccess calls the handler with no arguments. The other assets kinds pass the record's
    // integer value.
    if (handlerKind == static_cast<int>(ScriptHandlerKind::AssetsSuccess)) {
        return _stack->runHandler(handler, 0);
    }
    _stack->pushInt(static_cast<AssetsManagerScriptValue*>(record->value)->value);
    return _stack->runHandler(handler, 1);
}

int LuaEngine::dispatchArmatureEvent(void* data) {
    auto* record = completeRecord(data);
    const int handler =
        record ? handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::ArmatureEvent)) : 0;
    if (!handler) {
        return 0;
    }
    // eventType chooses how eventData is read. A null eventData, or a type that none of the cases
    // names, calls nothing.
    auto* value = static_cast<ArmatureScriptValue*>(record->value);
    if (!value->eventData) {
        return 0;
    }
    // Movement passes (armature, movementType, movementId). Frame passes (bone, frameEventName,
    // originFrameIndex, currentFrameIndex). LoadProgress passes progress alone.
    switch (static_cast<ArmatureEventKind>(value->eventType)) {
    case ArmatureEventKind::Movement: {
        auto* movement = static_cast<ArmatureMovementData*>(value->eventData);
        _stack->pushObject(movement->armature, "ccs.Armature");
        _stack->pushInt(movement->movementType);
        _stack->pushString(movement->movementId.c_str());
        _stack->runHandler(handler, 3);
        break;
    }
    case ArmatureEventKind::Frame: {
        auto* frame = static_cast<ArmatureFrameData*>(value->eventData);
        _stack->pushObject(frame->bone, "ccs.Bone");
        _stack->pushString(frame->frameEventName.c_str());
        _stack->pushInt(frame->originFrameIndex);
        _stack->pushInt(frame->currentFrameIndex);
        _stack->runHandler(handler, 4);
        break;
    }
    case ArmatureEventKind::LoadProgress:
        _stack->pushFloat(static_cast<ArmatureLoadProgressData*>(value->eventData)->progress);
        _stack->runHandler(handler, 1);
        break;
    }
    // Answers 0 even when a handler ran, because the handler's result is not read.
    return 0;
}

int LuaEngine::dispatchAccelerationListenerEvent(void* data) {
    auto* record = completeRecord(data);
    const int handler =
        record ? handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::AccelerationListener)) : 0;
    auto* value = record ? static_cast<AccelerationListenerValue*>(record->value) : nullptr;
    // The order of the test matters. When record is null, handler is 0, so the test stops before
    // value is dereferenced.
    if (!handler || !value->acceleration) {
        return 0;
    }
    lua_State* L = _stack->getState();
    // Five arguments: the event, then x, y, z and timestamp as plain numbers.
    _stack->pushObject(static_cast<Ref*>(value->event), "cc.Event");
    lua_pushnumber(L, value->acceleration->x);
    lua_pushnumber(L, value->acceleration->y);
    lua_pushnumber(L, value->acceleration->z);
    lua_pushnumber(L, value->acceleration->timestamp);
    return _stack->runHandler(handler, 5);
}

int LuaEngine::dispatchCustomListenerEvent(void* data) {
    auto* record = completeRecord(data);
    const int handler =
        record ? handlerOf(record->nativeObject, static_cast<int>(ScriptHandlerKind::CustomListener)) : 0;
    if (!handler) {
        return 0;
    }
    // For this kind the record's value is itself the custom event object.
    _stack->pushObject(asRef(record->value), "cc.EventCustom");
    return _stack->runHandler(handler, 1);
}

int LuaEngine::dispatchKeyboardListenerEvent(int handlerKind, void* data) {
    auto* record = completeRecord(data);
    const int handler = record ? handlerOf(record->nativeObject, handlerKind) : 0;
    if (!handler) {
        return 0;
    }
    auto* value = static_cast<KeyboardListenerValue*>(record->value);
    // The argument order is (keyCode, event), the reverse of the touch handlers, which get the
    // object first.
    _stack->pushInt(value->keyCode);
    _stack->pushObject(static_cast<Ref*>(value->event), "cc.Event");
    return _stack->runHandler(handler, 2);
}

int LuaEngine::dispatchTouchListenerEvent(int handlerKind, void* data) {
    auto* record = completeRecord(data);
    const int handler = record ? handlerOf(record->nativeObject, handlerKind) : 0;
    auto* value = record ? static_cast<TouchListenerValue*>(record->value) : nullptr;
    // A missing touch or event calls nothing and answers 0. Short-circuiting keeps value from
    // being read when record is null.
    if (!handler || !value->touch || !value->event) {
        return 0;
    }
    _stack->pushObject(value->touch, "cc.Touch");
    _stack->pushObject(static_cast<Ref*>(value->event), "cc.Event");
    return _stack->runHandler(handler, 2);
}

int LuaEngine::dispatchTouchesListenerEvent(int handlerKind, void* data) {
    auto* record = completeRecord(data);
    const int handler = record ? handlerOf(record->nativeObject, handlerKind) : 0;
    auto* value = record ? static_cast<TouchesListenerValue*>(record->value) : nullptr;
    // An empty touch list calls nothing, so a handler is never given an empty table.
    if (!handler || !value->event || value->touches.empty()) {
        return 0;
    }
    lua_State* L = _stack->getState();
    // Example: two touches give the handler {t1, t2} as argument 1 and the event as argument 2.
    lua_newtable(L);
    int slot = 1;
    for (Touch* touch : value->touches) {
        _stack->pushObject(touch, "cc.Touch");
        // The new touch is on top of the stack, so the table sits at -2. Slots run from 1, as Lua
        // arrays expect.
        lua_rawseti(L, -2, slot++);
    }
    _stack->pushObject(static_cast<Ref*>(value->event), "cc.Event");
    return _stack->runHandler(handler, 2);
}

int LuaEngine::dispatchMouseListenerEvent(int handlerKind, void* data) {
    auto* record = completeRecord(data);
    const int handler = record ? handlerOf(record->nativeObject, handlerKind) : 0;
    auto* value = record ? static_cast<MouseListenerValue*>(record->value) : nullptr;
    if (!handler || !value->event) {
        return 0;
    }
    // Mouse handlers get only the event, whatever the kind.
    _stack->pushObject(static_cast<Ref*>(value->event), "cc.Event");
    return _stack->runHandler(handler, 1);
}

} // namespace cocos2d
