#pragma once

// Objects given as a variable argument list, and object lists handed back as arrays.

#include <vector>

#include <lua.h>

#include "engine/base/data/Vector.h"
#include "lua-host/binding/ValueTraits.h"
#include "lua-host/conversions/LuaObjectConversions.h"

// The largest argument count of a function taking any number of objects.
inline constexpr int kAnyCount = 0x7fffffff;

// Appends to `out` the arguments (after the receiver) that are objects of T or a class deriving
// from it, in order; every other value is skipped, so an object of another class is never taken
// for a T.
template <class T>
void append_object_arguments(lua_State* L, cocos2d::Vector<T*>* out) {
    const char* type = cocos2d::binding::lua_type_of<T>();
    for (int index = 2; index <= lua_gettop(L); ++index) {
        T* object = nullptr;
        if (lua_isuserdata(L, index) && read_native_object(L, index, type, &object, "") && object)
            out->pushBack(object);
    }
}

// Pushes an array table of the non-null objects in order (1, 2, 3 ... without holes), each
// through the script-id layer under `luaType`. The list counts none of them, and each push may
// run a finalizer that lets the next ones go (removes them from their parent): the pushes go
// through a retained copy, as push_native_vector's do.
template <class T>
void push_object_array(lua_State* L, const std::vector<T*>& objects, const char* luaType) {
    cocos2d::Vector<T*> kept(static_cast<ssize_t>(objects.size()));
    for (T* object : objects) {
        if (object)
            kept.pushBack(object);
    }
    lua_newtable(L);
    int next = 1;
    for (T* object : kept) {
        lua_pushinteger(L, next++);
        toluafix_push_object(L, static_cast<int>(object->_ID), &object->_luaID, object, luaType);
        lua_rawset(L, -3);
    }
}
