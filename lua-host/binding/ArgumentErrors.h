#pragma once

// The errors a binding raises about its arguments, with their exact texts, in one place.
//
// Every raise_* function raises a Lua error and does not return; they are declared to return
// int so that a binding can write `return raise_...(...)`. Like luaL_error, all but raise_text put
// the calling script's position ("main.lua:12: ") in front of the text. Lua is built as C++ here: a Lua error
// is a C++ throw, so locals of the binding are destroyed on the way out.

#include <cstdint>

#include <lua.h>

namespace cocos2d::binding {

// The Lua name a function was registered under ("cc.Node:setTag"): its upvalue 1, which the
// kit's registration gives every function; "?" for a function registered without one.
const char* function_name(lua_State* L);

// The part of a Lua name after its last ':' or '.' ("open" of "cc.XMLHttpRequest:open").
const char* method_name(const char* name);

// Arguments after the receiver (or the class table of a class function called with ':').
inline int argument_count(lua_State* L) {
    return lua_gettop(L) - 1;
}

// How a wrong argument count is reported:
//   <subject> wrong number of arguments<detail>: <given>, was expecting <expected><ending>
// where "%s" in `subject` stands for the function's name (with `methodName`, only the part after
// its last ':' or '.': "open" of "cc.XMLHttpRequest:open").
struct CountText {
    const char* subject;
    const char* ending;
    bool methodName = false;
    const char* detail = "";
};

// The four variants of "%s has wrong number of arguments: %d, was expecting %d".
inline constexpr CountText kCountA{"%s has", "\n"};  // line feed
inline constexpr CountText kCountB{"%s has", " \n"}; // a blank, then a line feed
inline constexpr CountText kCountC{"%s has", "\n "}; // a line feed, then a blank
inline constexpr CountText kCountD{"%s has", ""};    // nothing after the count

int raise_count(lua_State* L, const CountText& text, const char* name, int given, int expected);

// The count error of a function that refuses the count of elements the script gives (argument
// `countIndex`) rather than the number of its arguments: the function's own text, followed by what
// was refused and what one call takes ("count 67108864 refused: one call takes 1 to 65536 points").
int raise_refused_count(lua_State* L, const CountText& text, const char* name, int given, int expected, int countIndex,
                        std::uint64_t limit, const char* elements);

// The argument count when it lies in [least, most]; otherwise raises `text` naming `expected`.
int check_count(lua_State* L, int least, int most, int expected, const char* name, const CountText& text = kCountA);
// The argument count must be `expected`.
inline int check_count(lua_State* L, int expected, const char* name, const CountText& text = kCountA) {
    return check_count(L, expected, expected, expected, name, text);
}

// "invalid 'cobj' in function '<name>'": the receiver is not a live object of the class.
int raise_invalid_receiver(lua_State* L, const char* name);

// "invalid arguments in function '<name>'": an argument could not be converted.
int raise_invalid_arguments(lua_State* L, const char* name);

// "<name>: argument <position> is out of range: <number>": a number that does not fit the integer
// the function takes. Positions count from the first argument after the receiver.
int raise_out_of_range(lua_State* L, const char* name, int position, double number);

// Raises `text` unchanged.
int raise_text(lua_State* L, const char* text);

} // namespace cocos2d::binding
