#include "lua-generated/GeneratedClassRegistrar.h"

#include <string>

#include <tolua++.h>

#include "lua-host/LuaObjectConversions.h"

namespace {

// Each function gets its Lua name ("cc.Node:getTag") as upvalue 1, for its error texts.
void add_method(lua_State* L, const GeneratedClass& cls, const GeneratedMethod& method) {
    const std::string luaName = std::string(cls.luaType) + ":" + method.name;
    lua_pushstring(L, method.name);
    lua_pushstring(L, luaName.c_str());
    lua_pushcclosure(L, method.function, 1);
    lua_rawset(L, -3);
}

} // namespace

void register_generated_classes(lua_State* L, const char* module, const GeneratedClass* classes,
                                std::size_t count) {
    const int top = lua_gettop(L);
    tolua_open(L);
    for (std::size_t i = 0; i < count; ++i) {
        tolua_usertype(L, classes[i].luaType);
        if (*classes[i].baseLuaType)
            tolua_usertype(L, classes[i].baseLuaType);
    }
    tolua_module(L, module, 0);
    tolua_beginmodule(L, module);
    for (std::size_t i = 0; i < count; ++i) {
        const GeneratedClass& cls = classes[i];
        tolua_cclass(L, cls.name, cls.luaType, cls.baseLuaType, nullptr);
        tolua_beginmodule(L, cls.name);
        for (const GeneratedMethod& method : cls.methods)
            add_method(L, cls, method);
        tolua_endmodule(L);
        record_lua_class(cls.nativeType, cls.name, cls.luaType);
    }
    tolua_endmodule(L);
    lua_settop(L, top);
}
