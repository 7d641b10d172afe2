/*
 * Registers an engine value type as a tolua++ class whose objects made from Lua are freed by the
 * collector, and pushes native objects of such types as Lua-owned user data.
 */
#include "manual/3d/ValueClass.h"

#include <string>

#include "lua-host/conversions/LuaObjectConversions.h"

void register_value_class(lua_State* L, const ValueClass& cls) {
    tolua_usertype(L, cls.luaType);
    tolua_cclass(L, cls.name, cls.luaType, "", cls.collect);
    tolua_beginmodule(L, cls.name);
    for (std::size_t i = 0; i < cls.fieldCount; ++i)
        tolua_variable(L, cls.fields[i].name, cls.fields[i].get, cls.fields[i].set);
    // For name "AABB" and luaType "cc.AABB", the constructor's name is "cc.AABB:AABB".
    const std::string constructorName = std::string(cls.luaType) + ":" + cls.name;
    lua_pushstring(L, "new");
    lua_pushstring(L, constructorName.c_str());
    lua_pushcclosure(L, cls.construct.get(), 1);
    lua_rawset(L, -3);
    cocos2d::binding::add_functions(L, cls.luaType, cls.functions, cls.functionCount);
    tolua_endmodule(L);
    record_lua_class(cls.nativeType, cls.name, cls.luaType);
}

void push_owned_value(lua_State* L, void* object, const char* luaType) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    tolua_pushusertype(L, object, luaType);
    // Registering the object for collection hands it to Lua, so the class's collect function
    // deletes it.
    tolua_register_gc(L, lua_gettop(L));
}
