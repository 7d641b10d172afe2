#pragma once

// The Lua thread that runs innermost on this OS thread: the state a binding was called with
// (a coroutine's own state inside a coroutine) or the state of a protected call the host made.
// An engine assertion is raised there: raising it on any other state (the main state while a
// coroutine runs) would unwind the wrong Lua stack. Scopes nest with the native stack; an error
// unwinding through a scope restores the one outside it.

#include <lua.h>

namespace cocos2d::binding {

class RunningThread {
public:
    explicit RunningThread(lua_State* L) : _outer(innermost) { innermost = L; }
    ~RunningThread() { innermost = _outer; }
    RunningThread(const RunningThread&) = delete;
    RunningThread& operator=(const RunningThread&) = delete;

    // Null when no Lua code runs on this OS thread (a worker thread, or outside any call).
    static lua_State* current() { return innermost; }

private:
    static inline thread_local lua_State* innermost = nullptr;
    lua_State* _outer;
};

} // namespace cocos2d::binding
