/*
 * Supplies the C functions behind the Lua "testkit" table and the two entry points that set it up
 * and tear it down. open_lua_test_kit must run before any test file's body, because it points
 * collectedCases at the runner's vector, which testkit.test appends to. Most functions drive the
 * engine in one of three ways: they step the Director's main loop, hand ScriptEvent records to
 * ScriptEngineManager, or dispatch input through the Director's EventDispatcher or KeyboardInput.
 * The rest inspect the registry and the handlers, or capture the log. touchesInProgress carries
 * touches across calls, and close_lua_test_kit releases whatever a file left in it.
 */
#include "tests/lua-runner/LuaTestKit.h"

#include <lua.hpp>

#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/events/Acceleration.h"
#include "engine/base/events/EventAcceleration.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventMouse.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/platform/KeyboardInput.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

using namespace cocos2d;

namespace {

// Null until open_lua_test_kit sets it, and test dereferences it without a check, so the kit must
// be opened before any file calls testkit.test.
std::vector<LuaTestCase>* collectedCases = nullptr;

// luaL_argerror raises a Lua error and does not return, so this function returns only after
// read_native_object has accepted the value as a cc.Ref.
Ref* object_arg(lua_State* L, int index) {
    Ref* object = nullptr;
    if (!read_native_object(L, index, "cc.Ref", &object, "testkit"))
        luaL_argerror(L, index, "engine object expected");
    return object;
}

// luaL_ref pops the pushed copy of the function and stores it in the registry; the integer it
// returns is the case's handle. The same name registered twice gives two cases.
int test(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    collectedCases->push_back({name, luaL_ref(L, LUA_REGISTRYINDEX)});
    return 0;
}

// A count of zero or less runs no frame; without a second argument each frame advances by 1/60 s,
// about 0.0167.
int stepFrames(lua_State* L) {
    const int frames = static_cast<int>(luaL_checkinteger(L, 1));
    const float dt = static_cast<float>(luaL_optnumber(L, 2, 1.0 / 60.0));
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->mainLoop(dt);
    return 0;
}

// (predicate [, seconds]): steps 1/60 s frames until predicate() answers true, with a
// millisecond's pause between frames so worker threads get to run; false once `seconds`
// (default 10) of wall time have passed. The predicate lives in the registry while frames run:
// handlers called from a frame reset the Lua stack of this call.
int stepUntil(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const auto limit = std::chrono::duration<double>(luaL_optnumber(L, 2, 10.0));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(limit);
    lua_pushvalue(L, 1);
    // The reference is released on both exits below, the error path and the finished path, so no
    // predicate stays pinned in the registry.
    const int predicate = luaL_ref(L, LUA_REGISTRYINDEX);
    for (;;) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, predicate);
        // With no message handler the error value is left on top, and lua_error raises it again
        // after the reference is freed.
        if (lua_pcall(L, 0, 1, 0) != 0) {
            luaL_unref(L, LUA_REGISTRYINDEX, predicate);
            return lua_error(L);
        }
        const bool done = lua_toboolean(L, -1);
        lua_pop(L, 1);
        // The predicate is asked before the deadline is checked, so with seconds = 0 one call
        // still happens: true answers true, false answers false without running any frame.
        if (done || std::chrono::steady_clock::now() >= deadline) {
            luaL_unref(L, LUA_REGISTRYINDEX, predicate);
            // Clears anything the frames left on this call's stack, so the boolean is the only
            // result.
            lua_settop(L, 0);
            lua_pushboolean(L, done);
            return 1;
        }
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The record of each event kind, built from the Lua arguments after the kind.
int sendEvent(ScriptEventKind kind, void* data) {
    ScriptEvent event(kind, data);
    // The event only points at the caller's record, so each sender keeps its record as a local
    // that lives until this call returns.
    return ScriptEngineManager::sendEventToScript(event);
}

int sendNodeEvent(lua_State* L) {
    // Argument 1 is the kind, already read by sendScriptEvent, so the per-kind arguments start at
    // 2.
    int action = static_cast<int>(luaL_checkinteger(L, 3));
    BasicScriptData data(object_arg(L, 2), &action);
    return sendEvent(ScriptEventKind::NodeEvent, &data);
}

int sendMenuClick(lua_State* L) {
    BasicScriptData data(object_arg(L, 2));
    return sendEvent(ScriptEventKind::MenuClick, &data);
}

int sendCallFunc(lua_State* L) {
    // A nil or absent target becomes a null pointer, and any other value must be an engine object.
    BasicScriptData data(object_arg(L, 2), lua_isnoneornil(L, 3) ? nullptr : object_arg(L, 3));
    return sendEvent(ScriptEventKind::CallFunc, &data);
}

int sendSchedule(lua_State* L) {
    SchedulerScriptData data(static_cast<int>(luaL_checkinteger(L, 2)), static_cast<float>(luaL_checknumber(L, 3)));
    return sendEvent(ScriptEventKind::Schedule, &data);
}

int sendTouch(lua_State* L) {
    Touch* touch = nullptr;
    if (!read_native_object(L, 4, "cc.Touch", &touch, "testkit"))
        luaL_argerror(L, 4, "cc.Touch expected");
    TouchScriptData data(static_cast<int>(luaL_checkinteger(L, 2)), object_arg(L, 3), touch);
    return sendEvent(ScriptEventKind::Touch, &data);
}

int sendTouches(lua_State* L) {
    luaL_checktype(L, 4, LUA_TTABLE);
    std::vector<Touch*> touches;
    // Entries that do not read as a cc.Touch, or that read as null, are skipped rather than
    // raising an error, so {t1, 5, t2} sends two touches.
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, 4)); ++i) {
        lua_rawgeti(L, 4, i);
        Touch* touch = nullptr;
        if (read_native_object(L, lua_gettop(L), "cc.Touch", &touch, "testkit") && touch)
            touches.push_back(touch);
        lua_pop(L, 1);
    }
    // The phase and layer are checked only after the table has been walked.
    TouchesScriptData data(static_cast<int>(luaL_checkinteger(L, 2)), object_arg(L, 3), touches);
    return sendEvent(ScriptEventKind::Touches, &data);
}

int sendKeypad(lua_State* L) {
    KeypadScriptData data(static_cast<int>(luaL_checkinteger(L, 2)), object_arg(L, 3));
    return sendEvent(ScriptEventKind::Keypad, &data);
}

// (kind, layer, x, y, z, timestamp)
int sendAccelerometer(lua_State* L) {
    Acceleration acceleration;
    acceleration.x = luaL_checknumber(L, 3);
    acceleration.y = luaL_checknumber(L, 4);
    acceleration.z = luaL_checknumber(L, 5);
    acceleration.timestamp = luaL_checknumber(L, 6);
    BasicScriptData data(object_arg(L, 2), &acceleration);
    return sendEvent(ScriptEventKind::Accelerometer, &data);
}

int sendControlEvent(lua_State* L) {
    int mask = static_cast<int>(luaL_checkinteger(L, 3));
    BasicScriptData data(object_arg(L, 2), &mask);
    return sendEvent(ScriptEventKind::ControlEvent, &data);
}

int sendCommonEvent(lua_State* L) {
    CommonScriptData data(static_cast<int>(luaL_checkinteger(L, 2)), luaL_checkstring(L, 3),
                          lua_isnoneornil(L, 4) ? nullptr : object_arg(L, 4), luaL_optstring(L, 5, ""));
    return sendEvent(ScriptEventKind::CommonEvent, &data);
}

// By ScriptEventKind number.
const lua_CFunction eventSenders[] = {
    sendNodeEvent, sendMenuClick, sendCallFunc,      sendSchedule,     sendTouch,
    sendTouches,   sendKeypad,    sendAccelerometer, sendControlEvent, sendCommonEvent,
};

// The kind indexes eventSenders directly, so that array's order must match the ScriptEventKind
// numbering. For example, kind 4 calls sendTouch, and kind 10 or −1 raises an argument error.
int sendScriptEvent(lua_State* L) {
    const lua_Integer kind = luaL_checkinteger(L, 1);
    if (kind < 0 || kind >= static_cast<lua_Integer>(std::size(eventSenders)))
        return luaL_argerror(L, 1, "no record for this script event kind");
    lua_pushinteger(L, eventSenders[kind](L));
    return 1;
}

int findHandler(lua_State* L) {
    // The integer is cast to ScriptHandlerKind as given.
    const auto kind = static_cast<ScriptHandlerKind>(luaL_checkinteger(L, 2));
    lua_pushinteger(L, ScriptHandlerMgr::getInstance()->findObjectHandler(object_arg(L, 1), kind));
    return 1;
}

int isNull(lua_State* L) {
    // Nil, numbers and tables answer false; only a user data whose tolua pointer is null answers
    // true.
    lua_pushboolean(L, lua_isuserdata(L, 1) && tolua_tousertype(L, 1, nullptr) == nullptr);
    return 1;
}

// lua_next visits every key, hash part included, so {a=1, [1]=2} counts 2. A missing name or a
// non-table value counts 0, and the final pop keeps the stack balanced either way.
int registryCount(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, luaL_checkstring(L, 1));
    lua_Integer count = 0;
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            ++count;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    lua_pushinteger(L, count);
    return 1;
}

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// (keyCode, pressed): one key event through the director's dispatcher.
int dispatchKey(lua_State* L) {
    // Any truthy second argument means pressed; nil or no argument means released.
    EventKeyboard event(static_cast<EventKeyboard::KeyCode>(luaL_checkinteger(L, 1)), lua_toboolean(L, 2));
    dispatcher()->dispatchEvent(&event);
    return 0;
}

// (windowKey, action 0 release, 1 press, 2 repeat): a key through the window's keyboard path.
int pressWindowKey(lua_State* L) {
    // The second and fourth arguments of handleKey are always passed as 0.
    KeyboardInput::getInstance()->handleKey(static_cast<int>(luaL_checkinteger(L, 1)), 0,
                                            static_cast<int>(luaL_checkinteger(L, 2)), 0);
    return 0;
}

// (text): each character of an ASCII text typed through the window's character path.
int typeWindowText(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The check raises on the first NUL or non-ASCII byte, but the bytes before it have
        // already been typed; "ab\xc3" types a and b, then errors.
        luaL_argcheck(L, byte > 0 && byte < 0x80, 1, "ASCII text");
        KeyboardInput::getInstance()->handleChar(byte);
    }
    return 0;
}

// (type 1 down, 2 up, 3 move, 4 scroll, x, y [, button [, scrollY]])
int dispatchMouse(lua_State* L) {
    const lua_Integer type = luaL_checkinteger(L, 1);
    luaL_argcheck(L, type >= 1 && type <= 4, 1, "mouse event type 1 to 4");
    EventMouse event(static_cast<EventMouse::MouseEventType>(type));
    event.setCursorPosition(static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)));
    event.setMouseButton(static_cast<int>(luaL_optinteger(L, 4, 0)));
    // Only vertical scroll comes from Lua; horizontal scroll is always 0.
    event.setScrollData(0, static_cast<float>(luaL_optnumber(L, 5, 0)));
    dispatcher()->dispatchEvent(&event);
    return 0;
}

// (x, y, z, timestamp)
int dispatchAcceleration(lua_State* L) {
    Acceleration reading;
    reading.x = luaL_checknumber(L, 1);
    reading.y = luaL_checknumber(L, 2);
    reading.z = luaL_checknumber(L, 3);
    reading.timestamp = luaL_checknumber(L, 4);
    EventAcceleration event(reading);
    dispatcher()->dispatchEvent(&event);
    return 0;
}

// (name)
int dispatchCustom(lua_State* L) {
    EventCustom event(luaL_checkstring(L, 1));
    dispatcher()->dispatchEvent(&event);
    return 0;
}

// The touches in progress by id: a touch keeps its object from began to ended or cancelled, as
// listeners that claimed it expect.
std::map<int, Touch*> touchesInProgress;

Touch* touchFor(int id, float x, float y, bool began) {
    // operator[] inserts a null entry for an unseen id, so a move for an id that never began still
    // gets a fresh Touch.
    Touch*& touch = touchesInProgress[id];
    // A began event replaces the old object: id 1 began, moved, then began again yields two
    // objects, the first released.
    if (!touch || began) {
        if (touch)
            touch->release();
        touch = new Touch();
    }
    touch->setTouchInfo(id, x, y);
    return touch;
}

// (code 0 began, 1 moved, 2 ended, 3 cancelled, {{id, x, y}, ...}): one touch event.
int dispatchTouches(lua_State* L) {
    const lua_Integer code = luaL_checkinteger(L, 1);
    luaL_argcheck(L, code >= 0 && code <= 3, 1, "touch event code 0 to 3");
    luaL_checktype(L, 2, LUA_TTABLE);
    std::vector<Touch*> touches;
    const int count = static_cast<int>(lua_objlen(L, 2));
    // The check is made before any Touch is created or updated, so an oversized list changes
    // nothing.
    luaL_argcheck(L, count <= EventTouch::MAX_TOUCHES, 2, "too many touches");
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 2, i);
        luaL_checktype(L, -1, LUA_TTABLE);
        float values[3];
        for (int field = 0; field < 3; ++field) {
            lua_rawgeti(L, -1, field + 1);
            values[field] = static_cast<float>(luaL_checknumber(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        // The id is truncated from a float, so 1.9 becomes id 1; code 0 (began) forces a new
        // object.
        touches.push_back(touchFor(static_cast<int>(values[0]), values[1], values[2], code == 0));
    }
    EventTouch event;
    event.setEventCode(static_cast<EventTouch::EventCode>(code));
    event.setTouches(touches);
    dispatcher()->dispatchEvent(&event);
    // Codes 2 and 3 end the touches only after dispatch, so listeners still see live objects. The
    // erase and release then give up the map's reference.
    if (code >= 2) {
        for (Touch* touch : touches) {
            touchesInProgress.erase(touch->getId());
            touch->release();
        }
    }
    return 0;
}

// (f): runs f with the engine log captured; answers the array of the lines logged meanwhile.
// An error of f is raised again once the log is restored.
int captureLog(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    // The lines sit behind a shared_ptr and a mutex because the sink is handed to the log system
    // and may be called from other threads.
    auto captured = std::make_shared<Lines>();
    LogSink previous = setLogSink([captured](const std::string& line) {
        std::lock_guard<std::mutex> lock(captured->mutex);
        captured->lines.push_back(line);
    });
    lua_pushvalue(L, 1);
    // Running f protected lets the previous sink be restored before an error propagates; lua_error
    // then raises the same error value again.
    const int status = lua_pcall(L, 0, 0, 0);
    setLogSink(previous);
    if (status != 0)
        return lua_error(L);
    // The lock guards against a sink call still running on another thread while the lines are
    // copied out.
    std::lock_guard<std::mutex> lock(captured->mutex);
    lua_createtable(L, static_cast<int>(captured->lines.size()), 0);
    int next = 1;
    for (const std::string& line : captured->lines) {
        lua_pushlstring(L, line.data(), line.size());
        lua_rawseti(L, -2, next++);
    }
    return 1;
}

// The names here are the Lua field names; the null pair ends the list for luaL_register.
const luaL_Reg kit[] = {
    {"dispatchKey", dispatchKey},
    {"pressWindowKey", pressWindowKey},
    {"typeWindowText", typeWindowText},
    {"dispatchMouse", dispatchMouse},
    {"dispatchAcceleration", dispatchAcceleration},
    {"dispatchCustom", dispatchCustom},
    {"dispatchTouches", dispatchTouches},
    {"test", test},
    {"stepFrames", stepFrames},
    {"stepUntil", stepUntil},
    {"sendScriptEvent", sendScriptEvent},
    {"findHandler", findHandler},
    {"registryCount", registryCount},
    {"isNull", isNull},
    {"captureLog", captureLog},
    {nullptr, nullptr},
};

} // namespace

// Releases the map's reference for every touch still in progress and empties the map, so the next
// file starts with none.
void close_lua_test_kit() {
    for (auto& entry : touchesInProgress)
        entry.second->release();
    touchesInProgress.clear();
}

// collectedCases is set before the table exists, so no registration can come earlier.
// luaL_register leaves the table on the stack, and the pop rebalances it.
void open_lua_test_kit(lua_State* L, std::vector<LuaTestCase>* cases) {
    collectedCases = cases;
    luaL_register(L, "testkit", kit);
    lua_pop(L, 1);
}
