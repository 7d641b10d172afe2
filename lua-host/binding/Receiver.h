#pragma once

// The object a method is called on: argument 1, a live object of the class (or of a class
// deriving from it); anything else raises "invalid 'cobj' in function '<name>'". Read like every
// object a binding reads (read_native_object), it is held until the call returns, so whatever the
// script does while the arguments are read, the binding never uses a freed receiver.

#include <lua.h>

#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/ValueTraits.h"
#include "lua-host/conversions/LuaObjectConversions.h"

namespace cocos2d::binding {

template <class C>
C* receiver(lua_State* L, const char* name) {
    C* self = nullptr;
    if (!read_native_object(L, 1, lua_type_of<C>(), &self, name) || !self)
        raise_invalid_receiver(L, name);
    return self;
}

template <class C>
C* receiver(lua_State* L) {
    return receiver<C>(L, function_name(L));
}

} // namespace cocos2d::binding
