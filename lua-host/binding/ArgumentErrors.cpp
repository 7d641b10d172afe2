#include "lua-host/binding/ArgumentErrors.h"

#include <cstring>
#include <string>

#include <lauxlib.h>

namespace cocos2d::binding {

namespace {

// `subject` with each "%s" replaced by `name`.
std::string fill_subject(const char* subject, const char* name) {
    std::string filled;
    for (const char* c = subject; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            filled += name;
            ++c;
        } else {
            filled += *c;
        }
    }
    return filled;
}

} // namespace

const char* method_name(const char* name) {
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
    const std::string message = fill_subject(text.subject, text.methodName ? method_name(name) : name) +
                                " wrong number of arguments" + text.detail + ": " + std::to_string(given) +
                                ", was expecting " + std::to_string(expected) + text.ending;
    luaL_where(L, 1); // the calling script's position, as luaL_error gives it
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    return lua_error(L);
}

int check_count(lua_State* L, int least, int most, int expected, const char* name, const CountText& text) {
    const int count = argument_count(L);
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
