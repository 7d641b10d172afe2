#pragma once

// No C++ exception may leave a binding into Lua: Lua 5.1 built as C++ catches it with
// `catch (...)` and turns it into an error without a message. `guarded<F>` runs the binding F,
// keeps the text of an exception it throws, and raises it as a Lua error after the catch block
// (raising inside it would throw while the exception is still being handled). The objects the
// binding is called on are held for the call (CallHolds.h).

#include <exception>

#include <lua.h>

#include "lua-host/binding/CallHolds.h"
#include "lua-host/binding/RunningThread.h"

namespace cocos2d::binding {

// A Lua C function made by the kit, so it runs under the guard. Function tables (class rows,
// registration lists) take this type, not a bare lua_CFunction, so an unguarded function cannot be
// listed by mistake.
class Function {
public:
    constexpr explicit Function(lua_CFunction function) : _function(function) {}
    constexpr lua_CFunction get() const { return _function; }

private:
    lua_CFunction _function;
};

namespace detail {

// Raises "<function name>: <text>" (just the text when the function has no registered name).
int raise_exception_text(lua_State* L, const char* text);

// Keeps an exception's text without allocating (the exception may be bad_alloc).
void keep_text(char (&kept)[256], const char* text);

template <lua_CFunction F>
int guard(lua_State* L) {
    char failure[256];
    try {
        const RunningThread running(L);
        const CallHolds holds;
        return F(L);
    } catch (const std::exception& exception) {
        keep_text(failure, exception.what());
    } catch (void*) {
        throw; // Lua's own error unwinding (its C++ build throws a pointer): not ours to stop
    } catch (...) {
        keep_text(failure, "unknown exception");
    }
    return raise_exception_text(L, failure);
}

} // namespace detail

// The binding F under the guard.
template <lua_CFunction F>
inline constexpr Function guarded{&detail::guard<F>};

} // namespace cocos2d::binding
