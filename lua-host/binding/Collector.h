#pragma once

// The ".collector" of a class whose objects Lua may own (made by `new` or a creator that hands
// them to Lua): tolua++'s "__gc" event calls it, and so may a script that fetches it from the
// class table. It deletes only an object of the class that Lua owns, once.

#include <lua.h>

#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/binding/ValueTraits.h"
#include "lua-host/tolua/tolua_fix.h"

namespace cocos2d::binding {

namespace detail {

template <class T>
int collect_owned(lua_State* L) {
    delete static_cast<T*>(toluafix_take_owned_object(L, 1, lua_type_of<T>()));
    return 0;
}

} // namespace detail

template <class T>
inline constexpr Function collector = guarded<detail::collect_owned<T>>;

} // namespace cocos2d::binding
