#pragma once

// tolua++'s plain reads, as rows of the kit (`PlainReads`), for the bindings whose scripts were
// written against them: a number argument that is missing, nil or not a number reads as 0, and a
// text argument that is neither a string nor a number reads as "". The kind of value never raises
// here; a number that does not fit the integer the binding takes still raises out of range, as it
// is never cast. A wrong argument count is the binding's own check, as before. The kit's readers
// that take a Rules tag read plainly under this one too:
//
//   const int priority = plain_argument<int>(L, 4);      // nil, absent, {} or "abc": 0
//   const float interval = finite_float_argument<PlainReads>(L, 3, name);  // nil: 0; 1/0 raises
//   if (entry_id_argument<unsigned, PlainReads>(L, 2, name, &id))          // nil: id 0
//
// A binding that checks the kind of its arguments (tolua++'s "#ferror" report, "invalid
// arguments") keeps the kit's own rules; these are for the ones that take a number as it comes.

#include <string>
#include <type_traits>

#include <lua.h>

#include "lua-host/binding/ValueTraits.h"

namespace cocos2d::binding {

struct PlainReads {};

template <class Int>
struct Value<Int, PlainReads, std::enable_if_t<std::is_integral_v<Int> && !std::is_same_v<Int, bool>>>
    : PlainValue<Int> {
    static Int read(lua_State* L, int index, const char* name) {
        return lua_isnumber(L, index) ? integer_argument<Int>(L, index, name) : Int{};
    }
};

template <class T>
struct Value<T, PlainReads, std::enable_if_t<std::is_floating_point_v<T>>> : PlainValue<T> {
    static T read(lua_State* L, int index, const char* name) {
        return lua_isnumber(L, index) ? Value<T>::read(L, index, name) : T{};
    }
};

template <>
struct Value<std::string, PlainReads> : PlainValue<std::string> {
    static std::string read(lua_State* L, int index, const char* name) {
        return lua_isstring(L, index) ? text_argument(L, index, name) : std::string();
    }
};

// The argument at `index` read plainly, naming the function `name` in a range error.
template <class T>
typename Value<T, PlainReads>::Stored plain_argument(lua_State* L, int index, const char* name) {
    return Value<T, PlainReads>::read(L, index, name);
}

// The same, naming the function by its registered name.
template <class T>
typename Value<T, PlainReads>::Stored plain_argument(lua_State* L, int index) {
    return plain_argument<T>(L, index, function_name(L));
}

} // namespace cocos2d::binding
