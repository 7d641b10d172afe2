#pragma once

// The ".collector" of a class whose objects Lua may own (made by `new` or a creator that hands
// them to Lua): tolua++'s "__gc" event calls it, and so may a script that fetches it from the
// class table. It deletes only an object of the class that Lua owns, once, and none that a call
// in progress reads (the script called it from inside that call): the garbage collector deletes
// that one once its user data is unreachable.

#include <lua.h>

#include "lua-host/binding/CallHolds.h"
#include "lua-host/binding/CallKeepers.h"
#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/binding/ValueTraits.h"
#include "lua-host/tolua/tolua_fix.h"

namespace cocos2d::binding {

namespace detail {

template <class T>
int collect_owned(lua_State* L) {
    static_assert(owned_by_lua<T>, "a class Lua may delete is declared owned_by_lua (lua-host/binding/CallKeepers.h)");
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) >= sizeof(void*) &&
        CallHolds::inUse(*static_cast<void**>(lua_touserdata(L, 1))))
        return 0;
    delete static_cast<T*>(toluafix_take_owned_object(L, 1, lua_type_of<T>()));
    return 0;
}

} // namespace detail

template <class T>
inline constexpr Function collector = guarded<detail::collect_owned<T>>;

} // namespace cocos2d::binding
