#pragma once

// The "testkit" table that Lua test files use:
//   testkit.test(name, function)         registers a case (run after the file's body)
//   testkit.stepFrames(n [, dt])          runs n director frames with a fixed step (default 1/60 s)
//   testkit.stepUntil(predicate [, s])    runs 1/60 s frames (1 ms apart) until predicate() is true;
//                                         false when s seconds (default 10) of wall time passed
//   testkit.sendScriptEvent(kind, ...)    hands the engine's script event of that kind to the
//                                         installed engine and answers its result; after the kind:
//       0 node event (node, action)         5 touches (phase, layer, {touch, ...})
//       1 menu click (item)                 6 keypad (key code, layer)
//       2 call-func (action [, target])     7 accelerometer (layer, x, y, z, timestamp)
//       3 schedule (handler id, elapsed)    8 control event (control, event mask)
//       4 touch (phase, layer, touch)       9 common event (handler id, name [, source [, class name]])
//   testkit.dispatchTouches(code, {{id, x, y}, ...})  one touch event (code 0 began .. 3 cancelled)
//   testkit.pressWindowKey(key, action)   a key through the window's keyboard path
//   testkit.typeWindowText(text)          an ASCII text through the window's character path
//   testkit.findHandler(object, kind)     the object's handler id of that kind, 0 when none
//   testkit.registryCount(name)           number of entries of a table in the Lua registry
//   testkit.isNull(value)                 true for a user data that no longer reaches its object
//   testkit.captureLog(f)                 runs f with the engine log captured; answers its lines

#include <string>
#include <vector>

struct lua_State;

struct LuaTestCase {
    std::string name;
    int function; // a reference in the Lua registry
};

// Registers the table in the globals; cases are collected into `cases` while a file's body runs.
void open_lua_test_kit(lua_State* L, std::vector<LuaTestCase>* cases);
// Releases what the kit still holds after a file's cases (touches a file began and never ended).
void close_lua_test_kit();
