#pragma once

#include <exception>

#include <lua.h>

namespace cocos2d {

// Guards the Lua stack across a host operation: a nested operation (an engine call made from
// inside a binding) must leave the binding's own values where they were. The code inside the
// scope is expected to pop what it pushed. In debug and sanitizer builds a scope that leaves
// the stack higher or lower stops the program with its place, so the fault is found where it
// is made; release builds put the top back and go on. While a Lua error unwinds through the
// guard it leaves the stack alone: the error value sits on top until the protected call that
// catches it has taken it.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* state, const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : _state(state), _top(lua_gettop(state)), _exceptions(std::uncaught_exceptions()), _file(file), _line(line) {}
    ~LuaStackGuard() {
        if (std::uncaught_exceptions() != _exceptions) {
            return;
        }
#ifndef NDEBUG
        if (lua_gettop(_state) != _top) {
            reportUnbalanced(lua_gettop(_state) - _top);
        }
#endif
        lua_settop(_state, _top);
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    [[noreturn]] void reportUnbalanced(int difference) const;

    lua_State* _state;
    int _top;
    int _exceptions;
    const char* _file;
    int _line;
};

} // namespace cocos2d
