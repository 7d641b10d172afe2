// Engine events through LuaEngine: which handler runs, with exactly which Lua arguments.
#include "LuaStackTestKit.h"

#include <functional>

#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/events/Acceleration.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/Touch.h"
#include "engine/extension/TableView.h"
#include "engine/studio/Armature.h"
#include "engine/studio/Bone.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/handlers/ScriptEventValues.h"

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

// A class no module registers: it reaches Lua under the type the caller names.
class PlainRef : public Ref {};

// Defines the global `calls` list and `recorder(...)`, which builds a handler that appends one
// line per call and returns the values given to `recorder`. `describe` turns each argument into
// text: userdata as its tolua type name, numbers with %.9g, strings quoted, tables as their array
// part in braces, anything else through tostring. `select('#', ...)` counts trailing nils too, so
// a handler given one nil argument records "nil", while a call with no arguments records an empty
// line.
const char* const kRecorder = R"(
calls = {}
local function describe(v)
  local t = type(v)
  if t == 'userdata' then return tolua.type(v) end
  if t == 'number' then return string.format('%.9g', v) end
  if t == 'string' then return '"' .. v .. '"' end
  if t == 'table' then
    local parts = {}
    for i = 1, #v do parts[#parts + 1] = describe(v[i]) end
    return '{' .. table.concat(parts, ',') .. '}'
  end
  return tostring(v)
end
function recorder(...)
  local results = {...}
  return function(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = describe((select(i, ...))) end
    calls[#calls + 1] = table.concat(parts, ' ')
    return unpack(results)
  end
end
)";

// Fixture for engine dispatch: every handler is a `recorder`, so a test checks the arguments
// through `calls()` and the handler's return value through the engine's result.
class LuaEngineEvents : public LuaHostTest {
public:
    // The recorder script runs first so that `calls` and `recorder` exist before any handler is
    // created.
    void SetUp() override {
        LuaHostTest::SetUp();
        lua(kRecorder);
        // `_G` is pushed before the two module registrations. The later `lua_settop(L, 0)` drops
        // it and anything the registrations left, so every test starts at depth 0, which the
        // stack-depth checks rely on.
        lua_getglobal(L, "_G");
        register_generated_extension_module(L);
        register_generated_studio_module(L);
        lua_settop(L, 0);
    }

    // Registers a recording handler on the object; it returns `results` (Lua text).
    int on(void* object, int kind, const std::string& results = "1") {
        // `handler` turns the Lua expression `recorder(results)` into a handler id. The default
        // "1" makes the handler return 1, which most rows expect as the dispatch result.
        const int id = handler("recorder(" + results + ")");
        // This int overload takes kinds by number, so rows can register kinds such as 7, 15 or 60
        // that have no enumerator spelled out here.
        ScriptHandlerMgr::getInstance()->registerScriptHandler(object, id, static_cast<ScriptHandlerKind>(kind));
        return id;
    }
    // Forwards with the default results "1".
    int on(void* object, ScriptHandlerKind kind) { return on(object, static_cast<int>(kind)); }

    // Gives "" both when nothing ran and when a single call had no arguments. Rows tell these two
    // apart by their expected result.
    std::string calls() { return eval("table.concat(calls, ' / ')"); }

    // Hands an object made with `new` to the autorelease pool, the way `create()` does, so the
    // rows need no explicit release.
    template <class T>
    T* keep(T* object) {
        object->autorelease();
        return object;
    }
    // `x` and `y` are view coordinates. Handlers receive y flipped to GL coordinates, so y 20
    // arrives as 620.
    Touch* touchAt(int id, float x, float y) {
        auto* touch = keep(new Touch());
        touch->setTouchInfo(id, x, y);
        return touch;
    }
    // The event shows in handler arguments as cc.EventCustom.
    Event* event() { return keep(new EventCustom("probe")); }
};

// One dispatch case: `name` becomes the test-name suffix, and `send` registers handlers,
// dispatches, and returns the engine's result.
struct EventRow {
    const char* name;
    std::function<int(LuaEngineEvents&)> send;
    const char* expectedCalls; // " / " between calls; "" when nothing ran
    int expectedResult;
};

// Both EventDispatch instantiations below share the test body that follows.
class EventDispatch : public LuaEngineEvents, public ::testing::WithParamInterface<EventRow> {};

// A string is pushed before the dispatch to stand for a caller's value. Afterwards the depth must
// be exactly 1 with that string unchanged, so a dispatch may neither pop below its entry depth nor
// leave results behind.
TEST_P(EventDispatch, CallsTheHandlerWithTheseArguments) {
    lua_pushstring(L, "binding's own value"); // an enclosing binding's stack stays intact
    EXPECT_EQ(GetParam().send(*this), GetParam().expectedResult);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "binding's own value");
    EXPECT_EQ(calls(), GetParam().expectedCalls);
    lua_settop(L, 0);
}

// The ScriptEvent only points at `data`. The caller's local must therefore outlive this call,
// which every row guarantees by keeping it in its own frame.
int sendEvent(LuaEngineEvents& t, ScriptEventKind kind, void* data) {
    ScriptEvent event(kind, data);
    return t.engine->sendScriptEvent(&event);
}

// Actions 0 to 4 reach the handler as "enter", "exit", "enterTransitionFinish",
// "exitTransitionStart" and "cleanup". Action 5 runs nothing and yields 0.
EventRow nodeEvent(const char* name, int action, const char* expected, int result) {
    return {name,
            [action](LuaEngineEvents& t) {
                Node* node = Node::create();
                t.on(node, ScriptHandlerKind::NodeEvent);
                // The captured `action` is copied into a local because the script data holds a
                // pointer to the value, not the value itself.
                int value = action;
                BasicScriptData data(node, &value);
                return sendEvent(t, ScriptEventKind::NodeEvent, &data);
            },
            expected, result};
}

// Every phase touches at view (10, 20), which reaches Lua as 10 620. Phases 0 to 3 are named, and
// phase 4 runs nothing and returns 0.
EventRow layerTouch(const char* name, int phase, const char* expected, int result) {
    return {name,
            [phase](LuaEngineEvents& t) {
                Layer* layer = Layer::create();
                t.on(layer, ScriptHandlerKind::LayerTouch);
                TouchScriptData data(phase, layer, t.touchAt(0, 10, 20));
                return sendEvent(t, ScriptEventKind::Touch, &data);
            },
            expected, result};
}

// The expected result is 1 for every key. In these rows 7 and 18 pass a name, while any other code
// still calls the handler, with a single nil argument.
EventRow keypad(const char* name, int keyCode, const char* expected) {
    return {name,
            [keyCode](LuaEngineEvents& t) {
                Layer* layer = Layer::create();
                t.on(layer, ScriptHandlerKind::Keypad);
                KeypadScriptData data(keyCode, layer);
                return sendEvent(t, ScriptEventKind::Keypad, &data);
            },
            expected, 1};
}

// Default window: 960 x 640, so GL y = 640 - view y.
INSTANTIATE_TEST_SUITE_P(
    ScriptEvents, EventDispatch,
    ::testing::Values(
        nodeEvent("node_enter", 0, R"("enter")", 1), nodeEvent("node_exit", 1, R"("exit")", 1),
        nodeEvent("node_enter_finished", 2, R"("enterTransitionFinish")", 1),
        nodeEvent("node_exit_started", 3, R"("exitTransitionStart")", 1),
        nodeEvent("node_cleanup", 4, R"("cleanup")", 1), nodeEvent("node_unknown_action", 5, "", 0),
        EventRow{"menu_click",
                 [](LuaEngineEvents& t) {
                     // Created without a callback. The handler receives the tag and then the item,
                     // which gives "7 cc.MenuItem".
                     MenuItem* item = MenuItem::create(nullptr);
                     item->setTag(7);
                     t.on(item, ScriptHandlerKind::MenuItemClick);
                     BasicScriptData data(item);
                     return sendEvent(t, ScriptEventKind::MenuClick, &data);
                 },
                 "7 cc.MenuItem", 1},
        EventRow{"call_func_with_target",
                 [](LuaEngineEvents& t) {
                     // PlainRef is only the key the handler is registered under. The handler
                     // receives just the target layer, not the action.
                     auto* action = t.keep(new PlainRef());
                     t.on(action, ScriptHandlerKind::CallFuncAction);
                     BasicScriptData data(action, Layer::create());
                     return sendEvent(t, ScriptEventKind::CallFunc, &data);
                 },
                 "cc.Layer", 1},
        EventRow{"call_func_without_target",
                 [](LuaEngineEvents& t) {
                     // Without a target the handler still runs, with no arguments. Result 1 is
                     // what shows a call happened, since `calls()` is "" either way.
                     auto* action = t.keep(new PlainRef());
                     t.on(action, ScriptHandlerKind::CallFuncAction);
                     BasicScriptData data(action);
                     return sendEvent(t, ScriptEventKind::CallFunc, &data);
                 },
                 "", 1},
        EventRow{"schedule",
                 [](LuaEngineEvents& t) {
                     // Schedule data carries the handler id itself, so nothing is registered. The
                     // handler receives only the delta 0.5.
                     SchedulerScriptData data(t.handler("recorder(1)"), 0.5f);
                     return sendEvent(t, ScriptEventKind::Schedule, &data);
                 },
                 "0.5", 1},
        layerTouch("touch_began", 0, R"("began" 10 620)", 1), layerTouch("touch_moved", 1, R"("moved" 10 620)", 1),
        layerTouch("touch_ended", 2, R"("ended" 10 620)", 1),
        layerTouch("touch_cancelled", 3, R"("cancelled" 10 620)", 1), layerTouch("touch_unknown_phase", 4, "", 0),
        EventRow{"touches",
                 [](LuaEngineEvents& t) {
                     Layer* layer = Layer::create();
                     t.on(layer, ScriptHandlerKind::LayerTouch);
                     // The handler gets one flat table of x, y and id per touch, in order: (10,
                     // 20) and (30, 40) become {10,620,0,30,600,1}. Phase 2 gives "ended".
                     std::vector<Touch*> touches{t.touchAt(0, 10, 20), t.touchAt(1, 30, 40)};
                     TouchesScriptData data(2, layer, touches);
                     return sendEvent(t, ScriptEventKind::Touches, &data);
                 },
                 R"("ended" {10,620,0,30,600,1})", 1},
        EventRow{"touches_none",
                 [](LuaEngineEvents& t) {
                     Layer* layer = Layer::create();
                     t.on(layer, ScriptHandlerKind::LayerTouch);
                     // With no touches the handler is not called and the result is 0.
                     std::vector<Touch*> touches;
                     TouchesScriptData data(0, layer, touches);
                     return sendEvent(t, ScriptEventKind::Touches, &data);
                 },
                 "", 0},
        keypad("keypad_back", 7, R"("backClicked")"), keypad("keypad_menu", 18, R"("menuClicked")"),
        keypad("keypad_other", 3, "nil"),
        EventRow{"accelerometer_single_precision",
                 [](LuaEngineEvents& t) {
                     Layer* layer = Layer::create();
                     t.on(layer, ScriptHandlerKind::Accelerometer);
                     // Under %.9g the components print as 0.100000001 and so on, which shows they
                     // reach Lua rounded to single precision. The timestamp 1.5 is exact in both
                     // precisions. Compare the listener row below, where 0.1 prints unchanged.
                     Acceleration acceleration;
                     acceleration.x = 0.1;
                     acceleration.y = 0.2;
                     acceleration.z = 0.3;
                     acceleration.timestamp = 1.5;
                     BasicScriptData data(layer, &acceleration);
                     return sendEvent(t, ScriptEventKind::Accelerometer, &data);
                 },
                 "0.100000001 0.200000003 0.300000012 1.5", 1},
        EventRow{"control_bits_0_and_8",
                 [](LuaEngineEvents& t) {
                     auto* control = t.keep(new PlainRef());
                     // Two handlers under raw kinds 7 and 15, returning 2 and 1. In these rows
                     // they go with mask bits 0 and 8.
                     t.on(control, 7, "1");
                     t.on(control, 15, "2");
                     // 1 | 256 = 257. Each handler that runs receives the object as cc.Ref, since
                     // PlainRef has no registered type, and the whole mask. The result is the last
                     // handler's return value, 2.
                     int mask = 1 | (1 << 8);
                     BasicScriptData data(control, &mask);
                     return sendEvent(t, ScriptEventKind::ControlEvent, &data);
                 },
                 "cc.Ref 257 / cc.Ref 257", 2},
        EventRow{"control_only_last_handler",
                 [](LuaEngineEvents& t) {
                     auto* control = t.keep(new PlainRef());
                     // With only kind 15 registered, the same mask gives one call. The handler's 3
                     // becomes the result, and bit 0 runs nothing.
                     t.on(control, 15, "3");
                     int mask = 1 | (1 << 8);
                     BasicScriptData data(control, &mask);
                     return sendEvent(t, ScriptEventKind::ControlEvent, &data);
                 },
                 "cc.Ref 257", 3},
        EventRow{"common_event_empty_class_name",
                 [](LuaEngineEvents& t) {
                     // An empty class name pushes the source under cc.Ref.
                     CommonScriptData data(t.handler("recorder(1)"), "tick", t.keep(new PlainRef()), "");
                     return sendEvent(t, ScriptEventKind::CommonEvent, &data);
                 },
                 R"("tick" cc.Ref)", 1},
        EventRow{"common_event_named_class",
                 [](LuaEngineEvents& t) {
                     // The same PlainRef is pushed under the given name, so tolua.type reports
                     // cc.Node.
                     CommonScriptData data(t.handler("recorder(1)"), "tick", t.keep(new PlainRef()), "cc.Node");
                     return sendEvent(t, ScriptEventKind::CommonEvent, &data);
                 },
                 R"("tick" cc.Node)", 1},
        EventRow{"common_event_without_source",
                 [](LuaEngineEvents& t) {
                     // Without a source object only the event name is passed.
                     CommonScriptData data(t.handler("recorder(1)"), "tick");
                     return sendEvent(t, ScriptEventKind::CommonEvent, &data);
                 },
                 R"("tick")", 1},
        EventRow{"run_event_handler_null_class",
                 [](LuaEngineEvents& t) {
                     // A null class name behaves like the empty one and pushes cc.Ref.
                     return t.engine->runEventHandler(t.handler("recorder(1)"), "evt", t.keep(new PlainRef()), nullptr);
                 },
                 R"("evt" cc.Ref)", 1},
        EventRow{
            "run_schedule_handler",
            [](LuaEngineEvents& t) { return t.engine->runScheduleHandler(t.handler("recorder(4)"), 0.25f, nullptr); },
            "0.25", 4},
        EventRow{"no_handler",
                 [](LuaEngineEvents& t) {
                     // No handler is registered for the node, so nothing runs and the result is 0.
                     Node* node = Node::create();
                     int action = 0;
                     BasicScriptData data(node, &action);
                     return sendEvent(t, ScriptEventKind::NodeEvent, &data);
                 },
                 "", 0},
        EventRow{"unknown_kind",
                 [](LuaEngineEvents& t) {
                     BasicScriptData data(Node::create());
                     // A kind value that none of the rows above dispatch. It runs nothing and
                     // returns 0.
                     return sendEvent(t, static_cast<ScriptEventKind>(12), &data);
                 },
                 "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike `sendEvent`, this path wraps the object and a kind-specific value, and selects the
// handling by the kind number.
int handle(LuaEngineEvents& t, ScriptHandlerKind kind, void* object, void* value) {
    BasicScriptData data(object, value);
    return t.engine->handleScriptEvent(static_cast<int>(kind), &data);
}

// The expected result follows the expected calls: 1 when a call is recorded, 0 for "". For
// example, "cell_missing" (a highlight without a cell) gives "" and 0.
EventRow tableView(const char* name, ScriptHandlerKind kind, bool withCell, const char* expected) {
    return {name,
            [kind, withCell](LuaEngineEvents& t) {
                auto* view = extension::TableView::create();
                t.on(view, kind);
                // Scroll and zoom pass only the view, so their rows leave the cell null.
                TableViewScriptValue value{withCell ? extension::TableViewCell::create() : nullptr};
                return handle(t, kind, view, &value);
            },
            expected, *expected ? 1 : 0};
}

// All rows expect 0, even when the handler runs and returns 1, so the result here does not come
// from the handler.
EventRow armature(const char* name, int type, const char* expected) {
    return {name,
            [type](LuaEngineEvents& t) {
                auto* owner = cocostudio::Armature::create("hero");
                t.on(owner, ScriptHandlerKind::ArmatureEvent);
                ArmatureMovementData movement{owner, 1, "walk"};
                // The frame record's values "hit", 2 and 5 are passed in that order after the
                // bone.
                ArmatureFrameData frame{cocostudio::Bone::create("arm"), "hit", 2, 5};
                ArmatureLoadProgressData progress{0.25f};
                void* records[] = {&movement, &frame, &progress};
                // Types 0 to 2 select the movement, frame and progress records. Any other type,
                // such as 7, still points at a live record (movement) and runs nothing.
                ArmatureScriptValue value{type, type >= 0 && type < 3 ? records[type] : &movement};
                return handle(t, ScriptHandlerKind::ArmatureEvent, owner, &value);
            },
            expected, 0};
}

INSTANTIATE_TEST_SUITE_P(
    HandlerEvents, EventDispatch,
    ::testing::Values(
        tableView("scroll", ScriptHandlerKind::ScrollViewScroll, false, "cc.TableView"),
        tableView("zoom", ScriptHandlerKind::ScrollViewZoom, false, "cc.TableView"),
        tableView("cell_touched", ScriptHandlerKind::TableCellTouched, true, "cc.TableView cc.TableViewCell"),
        tableView("cell_recycle", ScriptHandlerKind::TableCellWillRecycle, true, "cc.TableView cc.TableViewCell"),
        tableView("cell_missing", ScriptHandlerKind::TableCellHighlight, false, ""),
        EventRow{"assets_progress",
                 [](LuaEngineEvents& t) {
                     // Progress passes the value 42 to the handler.
                     auto* manager = t.keep(new PlainRef());
                     t.on(manager, ScriptHandlerKind::AssetsProgress);
                     AssetsManagerScriptValue value{42};
                     return handle(t, ScriptHandlerKind::AssetsProgress, manager, &value);
                 },
                 "42", 1},
        EventRow{"assets_success",
                 [](LuaEngineEvents& t) {
                     // Success is given the same 42 but calls the handler with no arguments.
                     // Result 1 shows it ran.
                     auto* manager = t.keep(new PlainRef());
                     t.on(manager, ScriptHandlerKind::AssetsSuccess);
                     AssetsManagerScriptValue value{42};
                     return handle(t, ScriptHandlerKind::AssetsSuccess, manager, &value);
                 },
                 "", 1},
        armature("armature_movement", 0, R"(ccs.Armature 1 "walk")"),
        armature("armature_frame", 1, R"(ccs.Bone "hit" 2 5)"), armature("armature_load", 2, "0.25"),
        armature("armature_unknown_type", 7, ""),
        EventRow{"acceleration_listener_double_precision",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::AccelerationListener);
                     // The same numbers as the accelerometer row print exactly as 0.1, 0.2 and 0.3
                     // here, which shows this path keeps double precision. The event comes first.
                     Acceleration acceleration;
                     acceleration.x = 0.1;
                     acceleration.y = 0.2;
                     acceleration.z = 0.3;
                     acceleration.timestamp = 1.5;
                     AccelerationListenerValue value{&acceleration, t.event()};
                     return handle(t, ScriptHandlerKind::AccelerationListener, listener, &value);
                 },
                 "cc.EventCustom 0.1 0.2 0.3 1.5", 1},
        EventRow{"custom_listener",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::CustomListener);
                     // For this kind the value pointer is the Event itself, not a wrapper record.
                     return handle(t, ScriptHandlerKind::CustomListener, listener, t.event());
                 },
                 "cc.EventCustom", 1},
        EventRow{"key_released",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::KeyReleased);
                     // Key code 12, then the event.
                     KeyboardListenerValue value{12, t.event()};
                     return handle(t, ScriptHandlerKind::KeyReleased, listener, &value);
                 },
                 "12 cc.EventCustom", 1},
        EventRow{"touch_listener",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::TouchMoved);
                     // The touch, then the event. The touch's coordinates are not passed.
                     TouchListenerValue value{t.touchAt(3, 1, 2), t.event()};
                     return handle(t, ScriptHandlerKind::TouchMoved, listener, &value);
                 },
                 "cc.Touch cc.EventCustom", 1},
        EventRow{"touch_listener_without_touch",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::TouchBegan);
                     // A null touch means no call and result 0, although a handler is registered.
                     TouchListenerValue value{nullptr, t.event()};
                     return handle(t, ScriptHandlerKind::TouchBegan, listener, &value);
                 },
                 "", 0},
        EventRow{"touches_listener",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::TouchesEnded);
                     // The touches arrive as one array table, followed by the event.
                     TouchesListenerValue value{{t.touchAt(0, 1, 2), t.touchAt(1, 3, 4)}, t.event()};
                     return handle(t, ScriptHandlerKind::TouchesEnded, listener, &value);
                 },
                 "{cc.Touch,cc.Touch} cc.EventCustom", 1},
        EventRow{"touches_listener_empty",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::TouchesBegan);
                     // An empty touch list means no call and result 0.
                     TouchesListenerValue value{{}, t.event()};
                     return handle(t, ScriptHandlerKind::TouchesBegan, listener, &value);
                 },
                 "", 0},
        EventRow{"mouse_listener",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::MouseScroll);
                     // Only the event is passed.
                     MouseListenerValue value{t.event()};
                     return handle(t, ScriptHandlerKind::MouseScroll, listener, &value);
                 },
                 "cc.EventCustom", 1},
        EventRow{"unhandled_kind",
                 [](LuaEngineEvents& t) {
                     auto* object = t.keep(new PlainRef());
                     // Registering raw kind 60 does not make it dispatched. The handler stays
                     // unrun and the result is 0.
                     t.on(object, 60);
                     MouseListenerValue value{t.event()};
                     return handle(t, static_cast<ScriptHandlerKind>(60), object, &value);
                 },
                 "", 0},
        EventRow{"null_value",
                 [](LuaEngineEvents& t) {
                     auto* listener = t.keep(new PlainRef());
                     t.on(listener, ScriptHandlerKind::CustomListener);
                     // A null value means no call and result 0 for a kind that otherwise passes
                     // the event.
                     return handle(t, ScriptHandlerKind::CustomListener, listener, nullptr);
                 },
                 "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// `resultCount` is how many results the engine is asked for. `expectedRead` is the count handed to
// the reader callback.
struct QueryRow {
    const char* name;
    ScriptHandlerKind kind;
    int resultCount;
    const char* expectedCall;
    int expectedRead; // results the reader saw; -1: the reader is not called
    int expectedResult;
};

class TableViewQuery : public LuaEngineEvents, public ::testing::WithParamInterface<QueryRow> {};

// The handler returns two values, 10 and 20, and the view is queried for index 3.
TEST_P(TableViewQuery, AsksForTheKindsResultCount) {
    auto* view = extension::TableView::create();
    on(view, static_cast<int>(GetParam().kind), "10, 20");
    ssize_t index = 3;
    TableViewScriptValue value{&index};
    BasicScriptData data(view, &value);
    int read = -1;
    const int result =
        engine->handleScriptEventWithResult(static_cast<int>(GetParam().kind), &data, GetParam().resultCount,
                                            [&read](lua_State*, int count) { read = count; });
    EXPECT_EQ(result, GetParam().expectedResult);
    EXPECT_EQ(read, GetParam().expectedRead);
    EXPECT_EQ(calls(), GetParam().expectedCall);
    EXPECT_EQ(lua_gettop(L), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TableViewQuery,
    ::testing::Values(QueryRow{"cell_size", ScriptHandlerKind::TableCellSize, 2, "cc.TableView 3", 2, 1},
                      QueryRow{"cell_at_index", ScriptHandlerKind::TableCellAtIndex, 5, "cc.TableView 3", 1, 1},
                      QueryRow{"cell_count", ScriptHandlerKind::TableCellCount, 1, "cc.TableView", 1, 1},
                      QueryRow{"no_result_asked", ScriptHandlerKind::TableCellCount, 0, "", -1, 0},
                      QueryRow{"other_kind", ScriptHandlerKind::TableCellTouched, 1, "", -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaEngineEvents, ForwardConfigCallsTheParser) {
    // Without a global `__onParseConfig` the call answers false and leaves the stack empty.
    EXPECT_FALSE(engine->forwardConfig(ConfigKind::Studio, "text"));
    EXPECT_EQ(lua_gettop(L), 0);
    // Once defined, the parser receives the kind as a number and the text, and its boolean becomes
    // the answer.
    lua("function __onParseConfig(kind, text) seen = kind .. ':' .. text; return text == 'yes' end");
    EXPECT_TRUE(engine->forwardConfig(ConfigKind::Studio, "yes"));
    EXPECT_EQ(eval("seen"), "1:yes");
    EXPECT_FALSE(engine->forwardConfig(ConfigKind::Studio, "no"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineEvents, RemovingAScriptObjectDropsItsHandlers) {
    Node* node = Node::create();
    // The light userdata and the pushed node are both dropped by the `lua_settop`. What the test
    // keeps is the node having been pushed as a script object.
    lua_pushlightuserdata(L, nullptr);
    stack->pushObject(node, "cc.Node");
    lua_settop(L, 0);
    const int id = on(node, ScriptHandlerKind::NodeEvent);
    // Removing the object clears its registration and also its handler id, so the id no longer
    // pushes a function and nothing is left on the stack.
    engine->removeScriptObject(node);
    EXPECT_EQ(ScriptHandlerMgr::getInstance()->findObjectHandler(node, ScriptHandlerKind::NodeEvent), 0);
    EXPECT_FALSE(stack->pushFunctionByHandler(id));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineEvents, EmptyEntriesAnswerZero) {
    // Besides the two entries answering 0, sending a null event yields 0 instead of dispatching.
    EXPECT_EQ(engine->emptyEntry16(), 0);
    EXPECT_EQ(engine->emptyEntry24(), 0);
    EXPECT_EQ(engine->getScriptKind(), ScriptKind::Lua);
    EXPECT_EQ(engine->sendScriptEvent(nullptr), 0);
}

} // namespace
