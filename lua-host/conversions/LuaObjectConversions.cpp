/*
 * Keeps the two class-name maps that registrars fill and lookups read, and tests whether a stack
 * argument is a tolua++ user type of a given name.
 */
#include "lua-host/conversions/LuaObjectConversions.h"

std::unordered_map<std::string, std::string> native_type_lua_names;
std::unordered_map<std::string, std::string> class_lua_names;

void record_lua_class(const std::type_info& type, const char* shortName, const char* luaType) {
    native_type_lua_names[native_type_key(type)] = luaType;
    class_lua_names[shortName] = luaType;
}

const char* registered_lua_type(const std::type_info& type) {
    auto found = native_type_lua_names.find(native_type_key(type));
    return found == native_type_lua_names.end() ? nullptr : found->second.c_str();
}

bool check_usertype_arg(lua_State* L, int index, const char* type, bool optional) {
    const int top = lua_gettop(L);
    // A negative index counts from the top: with 3 values, -1 gives 3.
    const int absolute = index > 0 ? index : top + index + 1;
    // An index naming no value is a missing argument, which passes only when optional.
    if (absolute < 1 || absolute > top)
        return optional;
    tolua_Error err;
    return tolua_isusertype(L, absolute, type, 0, &err) != 0;
}
