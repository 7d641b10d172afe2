/*
 * Builds and raises the argument errors that bindings report. A count error is assembled from a
 * CountText template: the subject with the name put in for "%s", the detail, the given and
 * expected counts, then the ending. It is raised after the calling script's position, and the
 * refused-count form also names the refused value and the range one call takes. The other raisers
 * use luaL_error, which adds the same position itself, except raise_text, which raises its text
 * bare.
 */
#include "lua-host/binding/ArgumentErrors.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <lauxlib.h>

namespace cocos2d::binding {

namespace {

// `subject` with each "%s" replaced by `name`.
std::string fill_subject(const char* subject, const char* name) {
    // Only "%s" is replaced and any other '%' is copied as it is: "%s has" with name "f" gives "f
    // has".
    std::string filled;
    for (const char* c = subject; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            filled += name;
            // Steps over the 's'; the loop's increment then moves past it.
            ++c;
        } else {
            filled += *c;
        }
    }
    return filled;
}

std::string count_message(const CountText& text, const char* name, int given, int expected) {
    return fill_subject(text.subject, text.methodName ? method_name(name) : name) + " wrong number of arguments" +
           text.detail + ": " + std::to_string(given) + ", was expecting " + std::to_string(expected) + text.ending;
}

// The calling script's position (as luaL_error gives it), then `message`, raised.
int raise_where(lua_State* L, const std::string& message) {
    // Level 1 is the function that called the binding, so the position is the calling script's.
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    return lua_error(L);
}

// The value at `index` as a refusal names it: a number as Lua writes it, anything else by its type.
std::string shown_value(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER)
        return std::string("a ") + luaL_typename(L, index);
    char written[64];
    // Written as Lua formats numbers, so a count of 67108864 shows as "67108864".
    std::snprintf(written, sizeof written, LUA_NUMBER_FMT, lua_tonumber(L, index));
    return written;
}

} // namespace

const char* method_name(const char* name) {
    // Whichever of the last ':' and the last '.' comes later wins: "cc.XMLHttpRequest:open" gives
    // "open", and a name with neither comes back whole.
    const char* cut = std::strrchr(name, ':');
    if (const char* dot = std::strrchr(name, '.'); !cut || (dot && dot > cut))
        cut = dot;
    return cut ? cut + 1 : name;
}

const char* function_name(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    return name ? name : "?";
}

int raise_count(lua_State* L, const CountText& text, const char* name, int given, int expected) {
    return raise_where(L, count_message(text, name, given, expected));
}

int raise_refused_count(lua_State* L, const CountText& text, const char* name, int given, int expected, int countIndex,
                        std::uint64_t limit, const char* elements) {
    std::string message = count_message(text, name, given, expected);
    // A blank separates the refusal from the count text, unless that text is empty or already ends
    // in a line feed (kCountA).
    if (!message.empty() && message.back() != '\n')
        message += ' ';
    message += "count " + shown_value(L, countIndex) + " refused: one call takes 1 to " + std::to_string(limit) + " " +
               elements;
    return raise_where(L, message);
}

int check_count(lua_State* L, int least, int most, int expected, const char* name, const CountText& text) {
    const int count = argument_count(L);
    // raise_count does not return, so a count outside [least, most] never reaches the return.
    if (count < least || count > most)
        raise_count(L, text, name, count, expected);
    return count;
}

int raise_invalid_receiver(lua_State* L, const char* name) {
    return luaL_error(L, "invalid 'cobj' in function '%s'", name);
}

int raise_invalid_arguments(lua_State* L, const char* name) {
    return luaL_error(L, "invalid arguments in function '%s'", name);
}

int raise_out_of_range(lua_State* L, const char* name, int position, double number) {
    return luaL_error(L, "%s: argument %d is out of range: %f", name, position, number);
}

int raise_text(lua_State* L, const char* text) {
    lua_pushstring(L, text);
    return lua_error(L);
}

} // namespace cocos2d::binding
