#pragma once

// How each C++ type a binding takes or answers is read from and pushed to Lua: one row
// `Value<T, Rules>` per type and family of rules, over the host's readers and pushers
// (lua-host/conversions/).
//
//   Value<T>::read(L, index, name) -> Value<T>::Stored   raises when the value does not convert
//   Value<T>::get(stored)          -> what is passed to the C++ function
//   Value<T>::push(L, value)       pushes exactly one value
//
// The kit's own rules (`KitRules`, the default) are below; a family of bindings that keeps older
// conventions (tolua++'s checks and reports, GL's number widths) gives its rows another Rules tag
// and is called by the same machinery (call_with, MethodBinding.h).
//
// The kit's rule for every binding: booleans are booleans (nil is false); numbers are numbers or
// numeric strings, and an integer must hold the number's truncation (NaN, infinities and numbers
// beyond the type are out of range); text is a string or a number as Lua writes it (nil is the
// empty text), zero bytes included; objects are tolua++ user types of the class or a class
// deriving from it, or nil (null). Anything else raises "invalid arguments in function '<name>'".
//
// A new table type is one line: a specialisation deriving from TableValue with its reader and
// pusher (see the geometry types at the end).

#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <lua.h>

#include "engine/base/data/Vector.h"
#include "engine/math/BlendFunc.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/IntegerRange.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/conversions/ScalarConversions.h"

namespace cocos2d::binding {

// The Lua type a class is registered under; "cc.Ref" for one that is not registered.
template <class C>
const char* lua_type_of() {
    const char* type = registered_lua_type(typeid(C));
    return type ? type : "cc.Ref";
}

// A number argument (a number or a numeric string); raises for anything else.
double number_argument(lua_State* L, int index, const char* name);

// The integer argument at `index`, range-checked for Int.
template <class Int>
Int integer_argument(lua_State* L, int index, const char* name) {
    const double number = number_argument(L, index, name);
    Int value{};
    if constexpr (std::is_enum_v<Int>) {
        if (!to_enum(number, &value))
            raise_out_of_range(L, name, index - 1, number);
    } else if (!to_integer(number, &value)) {
        raise_out_of_range(L, name, index - 1, number);
    }
    return value;
}

// What the traits share: a value is stored as itself.
template <class T>
struct PlainValue {
    using Stored = T;
    static const T& get(const Stored& stored) { return stored; }
};

// The tag of the kit's own rows.
struct KitRules {};

template <class T, class Rules = KitRules, class = void>
struct Value;

template <>
struct Value<bool> : PlainValue<bool> {
    static bool read(lua_State* L, int index, const char* name) {
        bool value = false;
        if (!read_bool(L, index, &value, name))
            raise_invalid_arguments(L, name);
        return value;
    }
    static void push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

// Integers and enumerations.
template <class T>
struct Value<T, KitRules, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>>
    : PlainValue<T> {
    static T read(lua_State* L, int index, const char* name) { return integer_argument<T>(L, index, name); }
    static void push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <class T>
struct Value<T, KitRules, std::enable_if_t<std::is_floating_point_v<T>>> : PlainValue<T> {
    static T read(lua_State* L, int index, const char* name) {
        const double number = number_argument(L, index, name);
        if constexpr (std::is_same_v<T, float>)
            return lua_conversion::round_to_float(number);
        else
            return number;
    }
    static void push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

// A number argument as a float that is finite: NaN, the infinities and numbers beyond the float
// range raise "<name>: argument <position> is out of range: <number>". For the values a float
// the engine keeps adding up must hold (intervals, time scales). The number is read by the row
// of double under Rules (KitRules: anything else raises; PlainReads: anything else is 0).
template <class Rules = KitRules>
float finite_float_argument(lua_State* L, int index, const char* name) {
    const double number = Value<double, Rules>::read(L, index, name);
    const float value = lua_conversion::round_to_float(number);
    if (!std::isfinite(value))
        raise_out_of_range(L, name, index - 1, number);
    return value;
}

// An id that may name an entry the script was given (a schedule entry, a playing audio) or a
// kind: its truncation, when it fits Id. A number that no entry can have (NaN, the infinities,
// one beyond Id, a negative one for an unsigned Id) answers false: it names no entry, and a
// binding answers it as it answers an id already removed. The number is read by the row of
// double under Rules: under KitRules anything but a number raises, under PlainReads it is 0.
template <class Id, class Rules = KitRules>
bool entry_id_argument(lua_State* L, int index, const char* name, Id* out) {
    return to_integer(Value<double, Rules>::read(L, index, name), out);
}

// The text argument at `index`.
std::string text_argument(lua_State* L, int index, const char* name);

template <>
struct Value<std::string> : PlainValue<std::string> {
    static std::string read(lua_State* L, int index, const char* name) { return text_argument(L, index, name); }
    static void push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

// Pushes a C string answer, nil for null. The text is copied first: Lua collects (and may run a
// finalizer, which may change the string the answer points into) before it copies the bytes.
inline void push_c_text(lua_State* L, const char* value) {
    if (!value) {
        lua_pushnil(L);
        return;
    }
    const std::string kept(value);
    lua_pushlstring(L, kept.data(), kept.size());
}

// Kept as a string for the length of the call; a null result is nil.
template <>
struct Value<const char*> {
    using Stored = std::string;
    static std::string read(lua_State* L, int index, const char* name) { return text_argument(L, index, name); }
    static const char* get(const Stored& stored) { return stored.c_str(); }
    static void push(lua_State* L, const char* value) { push_c_text(L, value); }
};

// Objects, under the Lua type of their class (the most derived registered one when pushed).
template <class T>
struct Value<T*, KitRules, std::enable_if_t<std::is_class_v<T>>> : PlainValue<T*> {
    static T* read(lua_State* L, int index, const char* name) {
        std::remove_cv_t<T>* object = nullptr;
        if (!read_native_object(L, index, lua_type_of<std::remove_cv_t<T>>(), &object, name))
            raise_invalid_arguments(L, name);
        return object;
    }
    static void push(lua_State* L, T* value) { push_native_object(L, lua_type_of<std::remove_cv_t<T>>(), value); }
};

// An array table of objects; read, the elements of other types are left out. Pushed from its own
// vector (push_native_vector): call_with moves its held result in, so an answer is copied once.
template <class T>
struct Value<Vector<T*>> : PlainValue<Vector<T*>> {
    static Vector<T*> read(lua_State* L, int index, const char* name) {
        Vector<T*> value;
        if (!read_native_vector(L, index, &value, name))
            raise_invalid_arguments(L, name);
        return value;
    }
    static void push(lua_State* L, Vector<T*> value) { push_native_vector(L, std::move(value)); }
};

// A value read from and pushed as a table by a pair of host conversions.
template <class T, bool (*Read)(lua_State*, int, T*, const char*), void (*Push)(lua_State*, const T&)>
struct TableValue : PlainValue<T> {
    static T read(lua_State* L, int index, const char* name) {
        T value;
        if (!Read(L, index, &value, name))
            raise_invalid_arguments(L, name);
        return value;
    }
    static void push(lua_State* L, const T& value) { Push(L, value); }
};

template <>
struct Value<Vec2> : TableValue<Vec2, read_vec2, push_vec2> {};
template <>
struct Value<Vec3> : TableValue<Vec3, read_vec3, push_vec3> {};
template <>
struct Value<Size> : TableValue<Size, read_size, push_size> {};
template <>
struct Value<Rect> : TableValue<Rect, read_rect, push_rect> {};
template <>
struct Value<Color3B> : TableValue<Color3B, read_color3b, push_color3b> {};
template <>
struct Value<Color4B> : TableValue<Color4B, read_color4b, push_color4b> {};
template <>
struct Value<Color4F> : TableValue<Color4F, read_color4f, push_color4f> {};
template <>
struct Value<Quaternion> : TableValue<Quaternion, read_quaternion, push_quaternion> {};
template <>
struct Value<Mat4> : TableValue<Mat4, read_mat4, push_mat4> {};
template <>
struct Value<BlendFunc> : TableValue<BlendFunc, read_blend_func, push_blend_func> {};

// The argument at `index` as a T (by the rule above); raises naming `name`.
template <class T>
typename Value<T>::Stored argument(lua_State* L, int index, const char* name) {
    return Value<T>::read(L, index, name);
}
// The same, naming the function by its registered name.
template <class T>
typename Value<T>::Stored argument(lua_State* L, int index) {
    return argument<T>(L, index, function_name(L));
}

// Pushes `value` as its Lua form; one value.
template <class T>
void push_value(lua_State* L, const T& value) {
    Value<T>::push(L, value);
}

} // namespace cocos2d::binding
