#pragma once

// The old interface's functions, made from the engine function itself: tolua++'s argument
// checks come from the parameter types, and every failure reads as tolua++ reports it:
//   "#ferror in function 'addObject'." (with the check's record) for a failed check,
//   "invalid 'self' in function 'addObject'" for a receiver that no longer has its object.
// The function's Lua name is the part after ':' of its registered name.
//
//   tolua_method<kCCArray, &__Array::addObject>        self "CCArray", then the arguments
//   tolua_self_function<kCCArray, &f>                  f(self, arguments...)
//   tolua_class_function<kCCArray, &__Array::create>   the class table "CCArray", then them
//
// Parameter types: Ref* ("cc.Ref"), __Array* ("CCArray"), const Ref* ("const CCObject"),
// ssize_t (an index: a number; one that is no unsigned integer reads as no index at all),
// bool (a boolean, true when absent), strings (text, zero bytes kept), float.
// Results: numbers, booleans, text, and objects under their most derived registered type.

#include <sys/types.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Types.h"
#include "lua-host/BindingKit.h"
#include "lua-host/LuaObjectConversions.h"

namespace deprecated {

inline constexpr char kCCArray[] = "CCArray";
inline constexpr char kCCString[] = "CCString";
inline constexpr char kConstCCString[] = "const CCString";

// The Lua name a failure names the function by.
inline const char* tolua_function_name(lua_State* L) {
    return cocos2d::binding::method_name(cocos2d::binding::function_name(L));
}

// Raises "#ferror in function '<name>'." with the failed check's record.
int raise_check_failure(lua_State* L, tolua_Error* error);
// Raises "invalid 'self' in function '<name>'".
int raise_invalid_self(lua_State* L);

template <class T, class = void>
struct Arg;

template <const char* Type, class T>
struct ObjectArg {
    static bool check(lua_State* L, int index, tolua_Error* error) {
        return tolua_isusertype(L, index, Type, 0, error);
    }
    static T* read(lua_State* L, int index) {
        return dynamic_cast<T*>(static_cast<cocos2d::Ref*>(tolua_tousertype(L, index, nullptr)));
    }
};

inline constexpr char kRefType[] = "cc.Ref";
inline constexpr char kConstObjectType[] = "const CCObject";

template <>
struct Arg<cocos2d::Ref*> : ObjectArg<kRefType, cocos2d::Ref> {};
template <>
struct Arg<const cocos2d::Ref*> : ObjectArg<kConstObjectType, cocos2d::Ref> {};
template <>
struct Arg<cocos2d::__Array*> : ObjectArg<kCCArray, cocos2d::__Array> {};

template <>
struct Arg<ssize_t> {
    static bool check(lua_State* L, int index, tolua_Error* error) { return tolua_isnumber(L, index, 0, error); }
    static ssize_t read(lua_State* L, int index) {
        unsigned int value = 0;
        if (!cocos2d::binding::to_integer(tolua_tonumber(L, index, 0), &value))
            return -1;
        return static_cast<ssize_t>(value);
    }
};

template <>
struct Arg<bool> {
    static bool check(lua_State* L, int index, tolua_Error* error) { return tolua_isboolean(L, index, 1, error); }
    static bool read(lua_State* L, int index) { return tolua_toboolean(L, index, 1) != 0; }
};

template <>
struct Arg<float> {
    static bool check(lua_State* L, int index, tolua_Error* error) { return tolua_isnumber(L, index, 0, error); }
    static float read(lua_State* L, int index) { return static_cast<float>(tolua_tonumber(L, index, 0)); }
};

template <class S>
struct Arg<S, std::enable_if_t<std::is_same_v<S, std::string> || std::is_same_v<S, const char*>>> {
    static bool check(lua_State* L, int index, tolua_Error* error) { return tolua_isstring(L, index, 0, error); }
    static std::string read(lua_State* L, int index) {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return text ? std::string(text, length) : std::string();
    }
};

template <class T>
void push_result(lua_State* L, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        lua_pushboolean(L, value);
    } else if constexpr (std::is_same_v<T, const char*>) {
        lua_pushstring(L, value);
    } else if constexpr (std::is_pointer_v<T>) {
        using Object = std::remove_cv_t<std::remove_pointer_t<T>>;
        const char* type = std::is_same_v<Object, cocos2d::__Array>    ? kCCArray
                           : std::is_same_v<Object, cocos2d::__String> ? kCCString
                                                                       : "cc.Ref";
        push_native_object(L, type, const_cast<Object*>(value));
    } else if constexpr (std::is_same_v<T, ssize_t>) {
        // Indices and counts as the old interface answered them: unsigned (no index is 2^32 - 1).
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<unsigned int>(value)));
    } else {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    }
}

namespace detail {

template <class>
struct Decayed;
template <class... A>
struct Decayed<std::tuple<A...>> {
    using type = std::tuple<std::decay_t<A>...>;
};

// The kit's signature, with the arguments as they are stored.
template <class F>
struct Signature : cocos2d::binding::detail::Signature<F> {
    using Arguments = typename Decayed<typename cocos2d::binding::detail::Signature<F>::Arguments>::type;
};
// A free function whose first parameter is the receiver: (Self* self, A... arguments).
template <class F>
struct SelfSignature;
template <class R, class Self, class... A>
struct SelfSignature<R (*)(Self*, A...)> {
    using Owner = Self;
    using Result = R;
    using Arguments = std::tuple<std::decay_t<A>...>;
};

template <class... A, std::size_t... I>
bool check_arguments(lua_State* L, tolua_Error* error, std::tuple<A...>*, std::index_sequence<I...>) {
    return (Arg<A>::check(L, static_cast<int>(2 + I), error) && ...) &&
           tolua_isnoobj(L, static_cast<int>(2 + sizeof...(A)), error);
}

// A stored argument as the parameter takes it.
template <class A, class V>
decltype(auto) pass(V& value) {
    if constexpr (std::is_same_v<A, const char*>)
        return value.c_str();
    else
        return (value);
}

// Reads the arguments (stack index 2 on), hands them to `invoke`, pushes its result.
template <class Result, class Invoke, class... A, std::size_t... I>
int call(lua_State* L, Invoke invoke, std::tuple<A...>*, std::index_sequence<I...>) {
    // Braced initialisation reads the arguments in order.
    std::tuple<decltype(Arg<A>::read(L, 0))...> values{Arg<A>::read(L, static_cast<int>(2 + I))...};
    if constexpr (std::is_void_v<Result>) {
        invoke(pass<A>(std::get<I>(values))...);
        return 0;
    } else {
        push_result(L, invoke(pass<A>(std::get<I>(values))...));
        return 1;
    }
}

enum class Receiver { Class, Member, FirstParameter };

template <const char* SelfType, auto F, Receiver Kind>
int run(lua_State* L) {
    using S = std::conditional_t<Kind == Receiver::FirstParameter, SelfSignature<decltype(F)>, Signature<decltype(F)>>;
    using Arguments = typename S::Arguments;
    using Result = typename S::Result;
    constexpr auto sequence = std::make_index_sequence<std::tuple_size_v<Arguments>>();
    tolua_Error error{};
    const bool selfPasses = Kind == Receiver::Class ? tolua_isusertable(L, 1, SelfType, 0, &error)
                                                    : tolua_isusertype(L, 1, SelfType, 0, &error);
    if (!selfPasses || !check_arguments(L, &error, static_cast<Arguments*>(nullptr), sequence))
        return raise_check_failure(L, &error);
    if constexpr (Kind == Receiver::Class) {
        return call<Result>(
            L, [](auto&&... values) -> decltype(auto) { return F(values...); }, static_cast<Arguments*>(nullptr),
            sequence);
    } else {
        using Owner = typename S::Owner;
        auto* self = dynamic_cast<Owner*>(static_cast<cocos2d::Ref*>(tolua_tousertype(L, 1, nullptr)));
        if (!self)
            return raise_invalid_self(L);
        auto invoke = [self](auto&&... values) -> decltype(auto) {
            if constexpr (Kind == Receiver::Member)
                return (self->*F)(values...);
            else
                return F(self, values...);
        };
        return call<Result>(L, invoke, static_cast<Arguments*>(nullptr), sequence);
    }
}

} // namespace detail

template <const char* SelfType, auto F>
inline constexpr cocos2d::binding::Function tolua_method =
    cocos2d::binding::guarded<detail::run<SelfType, F, detail::Receiver::Member>>;

// F(self, arguments...): a function of the receiver written beside the engine's.
template <const char* SelfType, auto F>
inline constexpr cocos2d::binding::Function tolua_self_function =
    cocos2d::binding::guarded<detail::run<SelfType, F, detail::Receiver::FirstParameter>>;

template <const char* ClassType, auto F>
inline constexpr cocos2d::binding::Function tolua_class_function =
    cocos2d::binding::guarded<detail::run<ClassType, F, detail::Receiver::Class>>;

} // namespace deprecated
