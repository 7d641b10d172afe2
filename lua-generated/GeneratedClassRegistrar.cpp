/*
 * Declares every listed Lua type and base to tolua++ before any class table is built. It then
 * opens the module table and, for each class, fills the class's own table with its method rows and
 * records its Lua name. The saved stack top is restored at the end.
 */
#include "lua-generated/GeneratedClassRegistrar.h"

#include <tolua++.h>

#include "lua-host/conversions/LuaObjectConversions.h"

void register_generated_classes(lua_State* L, const char* module, const GeneratedClass* classes, std::size_t count) {
    const int top = lua_gettop(L);
    tolua_open(L);
    for (std::size_t i = 0; i < count; ++i) {
        tolua_usertype(L, classes[i].luaType);
        // An empty base marks a root class and is not declared.
        if (*classes[i].baseLuaType)
            tolua_usertype(L, classes[i].baseLuaType);
    }
    tolua_module(L, module, 0);
    tolua_beginmodule(L, module);
    for (std::size_t i = 0; i < count; ++i) {
        const GeneratedClass& cls = classes[i];
        tolua_cclass(L, cls.name, cls.luaType, cls.baseLuaType, nullptr);
        tolua_beginmodule(L, cls.name);
        cocos2d::binding::add_functions(L, cls.luaType, cls.methods.data(), cls.methods.size());
        tolua_endmodule(L);
        if (cls.mapsNativeType)
            record_lua_class(cls.nativeType, cls.name, cls.luaType);
        else
            class_lua_names[cls.name] = cls.luaType;
    }
    tolua_endmodule(L);
    lua_settop(L, top);
}
