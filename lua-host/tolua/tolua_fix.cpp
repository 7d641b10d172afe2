#include "lua-host/tolua/tolua_fix.h"

#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "lua-host/conversions/LuaObjectConversions.h"

namespace {

// Pushes the registry table `name` (nil when toluafix_open never ran on this state).
void push_registry_table(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void create_registry_table(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void add_getcfunction(lua_State* L) {
    lua_pushstring(L, "tolua");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "getcfunction");
        lua_pushcfunction(L, toluafix_getcfunction);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// Gives the object its script id and records its address and type, unless that is done already.
void record_script_id(lua_State* L, int engineId, int* scriptId, void* object, const char* type) {
    if (*scriptId != 0) {
        // An id whose entries were removed (the object was released from Lua and then pushed
        // again) is recorded afresh, so the engine's later removal still reaches its user data.
        push_registry_table(L, TOLUAFIX_REFID_PTR_MAPPING);
        lua_rawgeti(L, -1, *scriptId);
        const bool recorded = !lua_isnil(L, -1);
        lua_pop(L, 2);
        if (recorded)
            return;
    } else {
        *scriptId = engineId;
    }
    push_registry_table(L, TOLUAFIX_REFID_PTR_MAPPING);
    lua_pushinteger(L, *scriptId);
    lua_pushlightuserdata(L, object);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    push_registry_table(L, TOLUAFIX_REFID_TYPE_MAPPING);
    lua_pushinteger(L, *scriptId);
    lua_pushstring(L, type);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Roots the user data on top of the stack under the object's address.
void root_user_data(lua_State* L, void* address) {
    push_registry_table(L, TOLUA_VALUE_ROOT);
    lua_pushlightuserdata(L, address);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The ubox of the type's class hierarchy, else the global one; pushed.
void push_ubox_of_type(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        push_registry_table(L, "tolua_ubox");
    }
}

void push_raw_field(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, -2);
}

void clear_address_entry(lua_State* L, const char* tableName, void* address) {
    push_registry_table(L, tableName);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, address);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

} // namespace

void toluafix_open(lua_State* L) {
    const int top = lua_gettop(L);
    tolua_open(L);
    create_registry_table(L, TOLUAFIX_REFID_PTR_MAPPING);
    create_registry_table(L, TOLUAFIX_REFID_TYPE_MAPPING);
    create_registry_table(L, TOLUAFIX_REFID_FUNCTION_MAPPING);
    create_registry_table(L, TOLUA_VALUE_ROOT);
    add_getcfunction(L);
    toluafix_check_tolua_functions(L);
    lua_settop(L, top);
}

bool toluafix_is_registered_type(lua_State* L, const char* type) {
    if (!type)
        return false;
    luaL_getmetatable(L, type);
    const bool registered = lua_istable(L, -1);
    lua_pop(L, 1);
    return registered;
}

int toluafix_push_object(lua_State* L, int engineId, int* scriptId, cocos2d::Ref* object, const char* defaultType) {
    // An object being destroyed (its last reference gone) is nil: its Lua value is already
    // cleared, and a new one would outlive it.
    if (!object || !scriptId || object->getReferenceCount() == 0) {
        lua_pushnil(L);
        return -1;
    }
    const char* type = resolve_lua_type(object, defaultType);
    if (!toluafix_is_registered_type(L, type))
        type = defaultType;
    return toluafix_push_identified(L, engineId, scriptId, object, type);
}

int toluafix_push_identified(lua_State* L, int engineId, int* scriptId, void* object, const char* type) {
    if (!object || !scriptId || !toluafix_is_registered_type(L, type)) {
        lua_pushnil(L);
        return -1;
    }
    luaL_checkstack(L, 8, "pushing an engine object");
    record_script_id(L, engineId, scriptId, object, type);
    tolua_pushusertype(L, object, type);
    root_user_data(L, object);
    return 0;
}

int toluafix_release_object(lua_State* L, int scriptId) {
    if (scriptId == 0)
        return -1;
    const int top = lua_gettop(L);
    push_registry_table(L, TOLUAFIX_REFID_PTR_MAPPING);
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return -2;
    }
    lua_rawgeti(L, -1, scriptId);
    void* address = lua_touserdata(L, -1);
    lua_pop(L, 1);
    if (!address) {
        lua_settop(L, top);
        return -2;
    }
    lua_pushnil(L);
    lua_rawseti(L, -2, scriptId);
    lua_pop(L, 1);

    push_registry_table(L, TOLUAFIX_REFID_TYPE_MAPPING);
    lua_rawgeti(L, -1, scriptId);
    if (lua_isnil(L, -1)) {
        std::printf("[LUA ERROR] remove CCObject with NULL type, refid: %d, ptr: %p\n", scriptId, address);
        lua_settop(L, top);
        return -1;
    }
    const std::string type = lua_tostring(L, -1);
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawseti(L, -2, scriptId);
    lua_pop(L, 1);

    push_ubox_of_type(L, type.c_str());
    clear_address_entry(L, TOLUA_VALUE_ROOT, address);
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_settop(L, top);
        return -3;
    }
    // Dropping the peer table and the pointer leaves a Lua value that reaches nothing.
    lua_pushvalue(L, TOLUA_NOPEER);
    lua_setfenv(L, -2);
    void** block = static_cast<void**>(lua_touserdata(L, -1));
    if (!block) {
        std::printf("[LUA ERROR] remove CCObject with NULL userdata, refid: %d, ptr: %p, type: %s\n", scriptId, address,
                    type.c_str());
        lua_settop(L, top);
        return -1;
    }
    *block = nullptr;
    lua_pop(L, 1);
    lua_pushlightuserdata(L, address);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_settop(L, top);
    return 0;
}

void* toluafix_take_owned_object(lua_State* L, int index, const char* type) {
    tolua_Error error{};
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(void*) ||
        !tolua_isusertype(L, index, type, 0, &error))
        return nullptr;
    const int top = lua_gettop(L);
    const int object = index > 0 ? index : top + index + 1;
    void** block = static_cast<void**>(lua_touserdata(L, object));
    void* address = *block;
    push_registry_table(L, "tolua_gc");
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    const bool owned = address && lua_istable(L, -1);
    lua_settop(L, top);
    if (!owned)
        return nullptr;
    clear_address_entry(L, "tolua_gc", address);
    // The cache of user data by address would hand this emptied one out for a new object that
    // comes to live at the same address.
    lua_getmetatable(L, object);
    push_raw_field(L, "tolua_ubox");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        push_registry_table(L, "tolua_ubox");
    }
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    if (lua_rawequal(L, -1, object)) {
        lua_pushlightuserdata(L, address);
        lua_pushnil(L);
        lua_rawset(L, -4);
    }
    lua_settop(L, top);
    *block = nullptr;
    return address;
}
