#pragma once

// What the boot step registers before the entry script runs, in its fixed order: the engine's
// module entry points, the pb module, then the client's globals. The program and the client's
// Lua test runner both boot through here.

#include <functional>

struct lua_State;

namespace zant {

// Hands the engine's state registrars to the Lua stack: call before the first Lua engine.
void prepareLuaHost();

// Runs every registration in order on `L`, naming each to `trace` first (when set). Each leaves
// the Lua stack as it found it.
void registerBootModules(lua_State* L, const std::function<void(const char*)>& trace = {});

} // namespace zant
