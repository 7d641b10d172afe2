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
#include "lua-host/binding/ToluaArguments.h"
#include "lua-host/conversions/LuaObjectConversions.h"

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

// The old interface's rows of the binding kit: tolua++'s check of each argument, with its report.
struct ToluaRules {};

inline constexpr char kRefType[] = "cc.Ref";
inline constexpr char kConstObjectType[] = "const CCObject";

// The tolua++ type an object parameter is checked against, and the one a result is pushed under
// (its most derived registered type, when it has one). A binding file may name another.
template <class T>
inline constexpr const char* tolua_type = kRefType;
template <>
inline constexpr const char* tolua_type<const cocos2d::Ref> = kConstObjectType;
template <>
inline constexpr const char* tolua_type<cocos2d::__Array> = kCCArray;
template <>
inline constexpr const char* tolua_type<cocos2d::__String> = kCCString;

// The object at `index`, already checked, held for the call; null when it is gone.
template <class T>
T* tolua_object(lua_State* L, int index) {
    return dynamic_cast<T*>(read_checked_ref(L, index));
}

} // namespace deprecated

namespace cocos2d::binding {

template <class T>
struct Value<T*, deprecated::ToluaRules, std::enable_if_t<std::is_class_v<T>>> : PlainValue<T*> {
    static T* read(lua_State* L, int index, const char* name) {
        ToluaArguments(L, name).userType(index, deprecated::tolua_type<T>);
        return deprecated::tolua_object<T>(L, index);
    }
    static void push(lua_State* L, T* value) {
        using Object = std::remove_cv_t<T>;
        push_native_object(L, deprecated::tolua_type<Object>, const_cast<Object*>(value));
    }
};

// An index: a number; one that is no unsigned integer reads as no index at all (-1). Indices and
// counts are answered as the old interface answered them: unsigned (no index is 2^32 - 1).
template <>
struct Value<ssize_t, deprecated::ToluaRules> : PlainValue<ssize_t> {
    static ssize_t read(lua_State* L, int index, const char* name) {
        ToluaArguments(L, name).number(index);
        unsigned int value = 0;
        return to_integer(tolua_tonumber(L, index, 0), &value) ? static_cast<ssize_t>(value) : -1;
    }
    static void push(lua_State* L, ssize_t value) {
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<unsigned int>(value)));
    }
};

// A boolean, true when absent.
template <>
struct Value<bool, deprecated::ToluaRules> : PlainValue<bool> {
    static bool read(lua_State* L, int index, const char* name) {
        ToluaArguments(L, name).booleanOrAbsent(index);
        return tolua_toboolean(L, index, 1) != 0;
    }
    static void push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

// Other numbers: floating-point parameters; any arithmetic result.
template <class T>
struct Value<T, deprecated::ToluaRules, std::enable_if_t<std::is_arithmetic_v<T>>> : PlainValue<T> {
    static T read(lua_State* L, int index, const char* name) {
        static_assert(std::is_floating_point_v<T>, "an integer parameter needs a row of its own");
        ToluaArguments(L, name).number(index);
        return static_cast<T>(tolua_tonumber(L, index, 0));
    }
    static void push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

// Text, zero bytes kept.
template <>
struct Value<std::string, deprecated::ToluaRules> : PlainValue<std::string> {
    static std::string read(lua_State* L, int index, const char* name) {
        ToluaArguments(L, name).string(index);
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return text ? std::string(text, length) : std::string();
    }
    static void push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct Value<const char*, deprecated::ToluaRules> {
    using Stored = std::string;
    static std::string read(lua_State* L, int index, const char* name) {
        return Value<std::string, deprecated::ToluaRules>::read(L, index, name);
    }
    static const char* get(const Stored& stored) { return stored.c_str(); }
    static void push(lua_State* L, const char* value) { push_c_text(L, value); }
};

} // namespace cocos2d::binding

namespace deprecated {

// Pushes a result as the old interface answered it.
template <class T>
void push_result(lua_State* L, const T& value) {
    cocos2d::binding::Value<T, ToluaRules>::push(L, value);
}

namespace detail {

// A free function whose first parameter is the receiver: (Self* self, A... arguments).
template <class F>
struct SelfParts;
template <class R, class Self, class... A>
struct SelfParts<R (*)(Self*, A...)> {
    using Owner = Self;
    using Result = R;
    using Arguments = std::tuple<A...>;
};

enum class Receiver { Class, Member, FirstParameter };

template <const char* SelfType, auto F, Receiver Kind>
int run(lua_State* L) {
    using S = std::conditional_t<Kind == Receiver::FirstParameter, SelfParts<decltype(F)>,
                                 cocos2d::binding::FunctionParts<decltype(F)>>;
    using Arguments = typename S::Arguments;
    constexpr int count = static_cast<int>(std::tuple_size_v<Arguments>);
    const char* name = tolua_function_name(L);
    cocos2d::binding::ToluaArguments self(L, name);
    if constexpr (Kind == Receiver::Class)
        self.userTable(1, SelfType);
    else
        self.userType(1, SelfType);
    // Every argument is checked before the receiver's object is looked at, as tolua++ does.
    auto call = [L, name](auto&&... values) -> decltype(auto) {
        cocos2d::binding::ToluaArguments(L, name).end(2 + count);
        if constexpr (Kind == Receiver::Class) {
            return F(values...);
        } else {
            using Owner = typename S::Owner;
            auto* object = tolua_object<Owner>(L, 1);
            if (!object)
                raise_invalid_self(L);
            if constexpr (Kind == Receiver::Member)
                return (object->*F)(values...);
            else
                return F(object, values...);
        }
    };
    return cocos2d::binding::call_with<ToluaRules, typename S::Result>(
        L, 2, name, call, static_cast<Arguments*>(nullptr), std::make_index_sequence<count>());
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
