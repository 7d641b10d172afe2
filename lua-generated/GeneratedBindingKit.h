/*
 * Builds Lua C functions from engine member functions at compile time. Each wrapper takes its
 * receiver from argument 1 and checks how many arguments follow. It then converts each argument by
 * its C++ type with read_argument, calls the member, and converts the result with push_result.
 * Objects are checked and pushed under the Lua type that lua_type_of finds for their class. Every
 * error goes through luaL_error and names the binding read from upvalue 1.
 */
#pragma once

// Small building blocks of the generated-module stand-in: one Lua C function per engine method,
// made from the method itself. Each registered function carries its Lua name
// ("cc.Node:getTag") as upvalue 1, for its error texts.

#include <string>
#include <type_traits>
#include <typeinfo>

#include <lauxlib.h>

#include "lua-host/LuaObjectConversions.h"

namespace generated {

// lua_tostring yields null when upvalue 1 is absent or is neither a string nor a number; "?" keeps
// the %s in error texts valid.
inline const char* binding_name(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    return name ? name : "?";
}

// Arguments after the receiver.
inline int argument_count(lua_State* L) { return lua_gettop(L) - 1; }

// luaL_error never returns; the int return type only lets callers write return
// wrong_argument_count(...). A sample text is "cc.Node:getTag has wrong number of arguments: 2,
// was expecting 0".
inline int wrong_argument_count(lua_State* L, int given, int expected) {
    return luaL_error(L, "%s has wrong number of arguments: %d, was expecting %d\n", binding_name(L), given,
                      expected);
}

// A class with no recorded Lua name is checked and pushed as "cc.Ref".
template <class C>
const char* lua_type_of() {
    const char* type = registered_lua_type(typeid(C));
    return type ? type : "cc.Ref";
}

// The receiver at argument 1; raises a Lua error when it is not a live C.
template <class C>
C* receiver(lua_State* L) {
    // A failed read and a read that leaves self null both raise, and luaL_error does not return,
    // so a null receiver never reaches the caller.
    C* self = nullptr;
    if (!read_native_object(L, 1, lua_type_of<C>(), &self, binding_name(L)) || !self)
        luaL_error(L, "invalid 'cobj' in function '%s'", binding_name(L));
    return self;
}

// The primary template is only declared, so anything but a member function pointer fails to
// compile. The two specializations give the owner and result type for plain and const members.
template <class> struct member_traits;
template <class C, class R, class... A> struct member_traits<R (C::*)(A...)> {
    using owner = C;
    using result = R;
};
template <class C, class R, class... A> struct member_traits<R (C::*)(A...) const> {
    using owner = C;
    using result = R;
};

template <class R>
void push_result(lua_State* L, const R& value) {
    // bool is tested first because the arithmetic types include it, so true stays a Lua boolean
    // instead of becoming 1. Strings are pushed with their length, which keeps embedded zero
    // bytes; any other type stops at the static_assert.
    if constexpr (std::is_same_v<R, bool>)
        lua_pushboolean(L, value);
    else if constexpr (std::is_arithmetic_v<R> || std::is_enum_v<R>)
        lua_pushnumber(L, static_cast<lua_Number>(value));
    else if constexpr (std::is_same_v<R, std::string>)
        lua_pushlstring(L, value.data(), value.size());
    else if constexpr (std::is_pointer_v<R>)
        push_native_object(L, lua_type_of<std::remove_cv_t<std::remove_pointer_t<R>>>(), value);
    else
        static_assert(std::is_void_v<R>, "no Lua form for this result");
}

template <class A>
A read_argument(lua_State* L, int index) {
    // lua_toboolean never raises: only nil and false read as false, so 0 gives true. Numbers are
    // cast after luaL_checknumber, so 2.7 passed for an int parameter becomes 2. The const char*
    // points into the Lua string and is valid only while that value stays on the stack.
    if constexpr (std::is_same_v<A, bool>)
        return lua_toboolean(L, index) != 0;
    else if constexpr (std::is_enum_v<A>)
        return static_cast<A>(luaL_checkinteger(L, index));
    else if constexpr (std::is_arithmetic_v<A>)
        return static_cast<A>(luaL_checknumber(L, index));
    else if constexpr (std::is_same_v<A, std::string>)
        return std::string(luaL_checkstring(L, index));
    else if constexpr (std::is_same_v<A, const char*>)
        return luaL_checkstring(L, index);
    else {
        using Object = std::remove_pointer_t<A>;
        Object* object = nullptr;
        if (!read_native_object(L, index, lua_type_of<std::remove_cv_t<Object>>(), &object, binding_name(L)))
            luaL_error(L, "invalid arguments in function '%s'", binding_name(L));
        return object;
    }
}

// receiver:method() -> result
template <auto Method>
int call0(lua_State* L) {
    using Traits = member_traits<decltype(Method)>;
    auto* self = receiver<typename Traits::owner>(L);
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    using R = std::decay_t<typename Traits::result>;
    if constexpr (std::is_void_v<R>) {
        (self->*Method)();
        return 0;
    } else {
        // R is the decayed result, so a getter returning const std::string& takes the std::string
        // branch of push_result.
        push_result<R>(L, (self->*Method)());
        return 1;
    }
}

// receiver:method(argument) -> nothing
template <class A, auto Method>
int call1(lua_State* L) {
    using Traits = member_traits<decltype(Method)>;
    auto* self = receiver<typename Traits::owner>(L);
    if (argument_count(L) != 1)
        return wrong_argument_count(L, argument_count(L), 1);
    (self->*Method)(read_argument<A>(L, 2));
    return 0;
}

// receiver:method(argument) -> result
template <class A, auto Method>
int query1(lua_State* L) {
    using Traits = member_traits<decltype(Method)>;
    auto* self = receiver<typename Traits::owner>(L);
    if (argument_count(L) != 1)
        return wrong_argument_count(L, argument_count(L), 1);
    push_result<std::decay_t<typename Traits::result>>(L, (self->*Method)(read_argument<A>(L, 2)));
    return 1;
}

// Class:create() -> a new autoreleased object
template <class C>
int create0(lua_State* L) {
    // No receiver is read, because argument 1 is the class table. cc.Node:create() has top 1 and
    // so zero arguments; cc.Node.create() has top 0 and fails with -1 arguments.
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    push_native_object(L, lua_type_of<C>(), C::create());
    return 1;
}

// Class:create(name) -> a new autoreleased object
template <class C>
int create_named(lua_State* L) {
    if (argument_count(L) != 1)
        return wrong_argument_count(L, argument_count(L), 1);
    push_native_object(L, lua_type_of<C>(), C::create(luaL_checkstring(L, 2)));
    return 1;
}

} // namespace generated
