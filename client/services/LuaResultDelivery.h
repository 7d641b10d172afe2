#pragma once

// Results of native services that answer after the call that started them: the script's
// callback is kept as a Lua registry reference and called once with one result string.
//
// Deliveries always run on the main Lua state that the bridge belongs to (set by
// registerNativeBridge), never on the state of a coroutine that started the service: that
// coroutine may have finished by the time the result arrives. The registry, and so every
// reference, is shared by all threads of one state.

#include <string>

struct lua_State;

namespace zant {

// -1: no callback.
inline constexpr int kNoLuaCallback = -1;

// Calls the function kept under `ref` with `text` through the host's callback path (an error
// reaches the scripts' "__G__TRACKBACK__" and is logged once) and releases the reference. Nothing happens for
// kNoLuaCallback or when no bridge state is set. Main thread only.
void deliverLuaResult(int ref, const std::string& text);

// The state deliveries use; null before registration and after that state has been closed.
lua_State* bridgeLuaState();
// Makes L's main state the delivery state; forgets it by itself when that state is closed.
void setBridgeLuaState(lua_State* L);

} // namespace zant
