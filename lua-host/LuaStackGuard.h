#pragma once

#include <exception>

#include <lua.h>

namespace cocos2d {

// Puts the Lua stack top back where a host operation found it. A nested operation (an engine
// call made from inside a binding) so keeps the binding's own values. While a Lua error unwinds
// through the guard it leaves the stack alone: the error value sits on top until the protected
// call that catches it has taken it.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* state)
        : _state(state), _top(lua_gettop(state)), _exceptions(std::uncaught_exceptions()) {}
    ~LuaStackGuard() {
        if (std::uncaught_exceptions() == _exceptions) {
            lua_settop(_state, _top);
        }
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* _state;
    int _top;
    int _exceptions;
};

} // namespace cocos2d
