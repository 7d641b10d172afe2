#include "lua-host/binding/ArgumentErrors.h"

#include <cstring>
#include <string>

#include <lauxlib.h>

namespace cocos2d::binding {

namespace {

const char* method_part(const char* name) {
    const char* cut = std::strrchr(name, ':');
    if (const char* dot = std::strrchr(name, '.'); !cut || (dot && dot > cut))
        cut = dot;
    return cut ? cut + 1 : name;
}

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

const char* function_name(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    return name ? name : "?";
}

int raise_count(lua_State* L, const CountText& text, const char* name, int given, int expected) {
    const std::string message = fill_subject(text.subject, text.methodName ? method_part(name) : name) +
                                " wrong number of arguments" + text.detail + ": " + std::to_string(given) +
                                ", was expecting " + std::to_string(expected) + text.ending;
    return raise_text(L, message.c_str());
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
