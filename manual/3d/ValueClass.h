#pragma once

// Engine value types (boxes, rays) as Lua classes owned by Lua: each object made from Lua is a
// tolua++ user type registered for collection, deleted by the collector; fields are Vec3 tables
// read and written through tolua++'s ".get"/".set" tables.

#include <cstddef>
#include <typeinfo>

#include <tolua++.h>

#include "engine/math/Vec3.h"
#include "lua-host/BindingKit.h"

struct ValueField {
    const char* name; // "_min"
    lua_CFunction get;
    lua_CFunction set;
};

struct ValueClass {
    const char* name;    // "AABB"
    const char* luaType; // "cc.AABB"
    const std::type_info& nativeType;
    lua_CFunction collect;
    cocos2d::binding::Function construct; // registered as "new", named "<luaType>:<name>"
    const ValueField* fields;
    std::size_t fieldCount;
    const cocos2d::binding::FunctionRow* functions; // named "<luaType>:<function>"
    std::size_t functionCount;
};

// Registers the class in the module table on top of the stack and records its type names.
void register_value_class(lua_State* L, const ValueClass& cls);

// Pushes `object` under `luaType`, owned by Lua from now on (null: nil).
void push_owned_value(lua_State* L, void* object, const char* luaType);

template <class T>
void push_owned_value(lua_State* L, T* object) {
    push_owned_value(L, object, cocos2d::binding::lua_type_of<T>());
}

// The object a field is read from or written to: argument 1, or an error.
template <class T>
T* field_owner(lua_State* L) {
    T* self = nullptr;
    if (!read_native_object(L, 1, cocos2d::binding::lua_type_of<T>(), &self, "field") || !self)
        cocos2d::binding::raise_invalid_receiver(L, "field");
    return self;
}

// A Vec3 field: read as a new table; written only when exactly one value is given and it reads.
template <class T, cocos2d::Vec3 T::*Field>
int get_vec3_field(lua_State* L) {
    push_vec3(L, field_owner<T>(L)->*Field);
    return 1;
}

template <class T, cocos2d::Vec3 T::*Field>
int set_vec3_field(lua_State* L) {
    T* self = field_owner<T>(L);
    cocos2d::Vec3 value;
    if (lua_gettop(L) == 2 && read_vec3(L, 2, &value, "field"))
        self->*Field = value;
    return 0;
}

template <class T, cocos2d::Vec3 T::*Field>
constexpr ValueField vec3_field(const char* name) {
    return {name, cocos2d::binding::guarded<get_vec3_field<T, Field>>.get(),
            cocos2d::binding::guarded<set_vec3_field<T, Field>>.get()};
}
