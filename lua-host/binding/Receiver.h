#pragma once

// The object a method is called on: argument 1, a live object of the class (or of a class
// deriving from it); anything else raises "invalid 'cobj' in function '<name>'". An engine object
// taken as a receiver is held until the call returns (held_receiver), so whatever the script does
// while the arguments are read, the binding never uses a freed receiver. Bindings that look their
// receiver up another way pass it through held_receiver as well.

#include <type_traits>

#include <lua.h>

#include "engine/base/Ref.h"

#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/CallHolds.h"
#include "lua-host/binding/ValueTraits.h"
#include "lua-host/conversions/LuaObjectConversions.h"

namespace cocos2d::binding {

// `self`, held for the call when it is an engine object (other classes have no count to hold).
template <class C>
C* held_receiver(C* self) {
    if constexpr (std::is_base_of_v<Ref, C>)
        CallHolds::hold(self);
    return self;
}

template <class C>
C* receiver(lua_State* L, const char* name) {
    C* self = nullptr;
    if (!read_native_object(L, 1, lua_type_of<C>(), &self, name) || !self)
        raise_invalid_receiver(L, name);
    return held_receiver(self);
}

template <class C>
C* receiver(lua_State* L) {
    return receiver<C>(L, function_name(L));
}

} // namespace cocos2d::binding
