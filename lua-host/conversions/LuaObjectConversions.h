#pragma once

// Engine objects between native code and Lua, and the Lua type an object is pushed under.
//
// Every class registrar records its class in both maps below. A pushed object takes the Lua
// type of its most derived class when that class is registered, otherwise the type the caller
// names; there is deliberately no search through base classes.

#include <cstdlib>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include <tolua++.h>

#include "engine/base/Ref.h"
#include "lua-host/binding/CallKeepers.h"
#include "lua-host/tolua/tolua_fix.h"

namespace cocos2d {
template <class T>
class Vector;
template <class K, class V>
class Map;
} // namespace cocos2d

// Run-time type name of a native class -> Lua type name ("cc.Node").
extern std::unordered_map<std::string, std::string> native_type_lua_names;
// Short class name as registered in its module ("Node") -> Lua type name ("cc.Node").
extern std::unordered_map<std::string, std::string> class_lua_names;

// The key under which a class is found in native_type_lua_names; registration and lookup both
// go through here so the two always agree.
inline std::string native_type_key(const std::type_info& type) {
    return type.name();
}

// Records a registered class in both maps (replacing earlier values).
void record_lua_class(const std::type_info& type, const char* shortName, const char* luaType);

// The Lua type registered for exactly the class `type`, or null.
const char* registered_lua_type(const std::type_info& type);

// tolua++'s user-type test: nil passes; so does a user data (or tolua++ table instance) whose
// type is `type` or derives from it. `optional`: a missing argument passes too.
bool check_usertype_arg(lua_State* L, int index, const char* type, bool optional);

// The engine object a user data holds, or null when it holds none or one whose last reference
// went: its destructors may run the script (a finalizer at an allocation) before its Lua value
// is cleared, and nothing may hold or use an object being destroyed.
inline cocos2d::Ref* live_engine_object(void* pointer) {
    auto* object = static_cast<cocos2d::Ref*>(pointer);
    return object && object->getReferenceCount() > 0 ? object : nullptr;
}

namespace lua_object_detail {

// Answers the absolute stack index, or 0 when `index` names no value on the stack.
inline int existing_index(lua_State* L, int index) {
    const int top = lua_gettop(L);
    const int absolute = index > 0 ? index : top + index + 1;
    return (absolute >= 1 && absolute <= top) ? absolute : 0;
}

template <class T>
constexpr bool is_engine_object = std::is_base_of_v<cocos2d::Ref, std::remove_cv_t<T>>;

// Objects that are not engine objects but whose end scripts must hear of answer their
// cocos2d::ScriptIdentity from scriptIdentity().
template <class T, class = void>
struct has_script_identity : std::false_type {};
template <class T>
struct has_script_identity<T, std::void_t<decltype(std::declval<T&>().scriptIdentity())>> : std::true_type {};

// The user data of an engine object holds its cocos2d::Ref part; others hold the object itself.
// An engine object whose last reference went reads as gone (null), as a released one does.
template <class T>
void* live_user_pointer(void* pointer) {
    if constexpr (is_engine_object<T>)
        return live_engine_object(pointer);
    else
        return pointer;
}

template <class T>
T* from_user_pointer(void* pointer) {
    if constexpr (is_engine_object<T>) {
        return dynamic_cast<T*>(live_engine_object(pointer));
    } else {
        return static_cast<T*>(pointer);
    }
}

// Pushes an object the Lua type of which is already known to be registered.
template <class T>
void push_under(lua_State* L, T* object, const char* luaType) {
    if constexpr (is_engine_object<T>) {
        auto* ref = const_cast<cocos2d::Ref*>(static_cast<const cocos2d::Ref*>(object));
        toluafix_push_object(L, static_cast<int>(ref->_ID), &ref->_luaID, ref, luaType);
    } else if constexpr (has_script_identity<std::remove_cv_t<T>>::value) {
        auto* identified = const_cast<std::remove_cv_t<T>*>(object);
        cocos2d::Ref& identity = identified->scriptIdentity();
        toluafix_push_identified(L, static_cast<int>(identity._ID), &identity._luaID, identified, luaType);
    } else {
        if (toluafix_is_registered_type(L, luaType))
            tolua_pushusertype(L, const_cast<std::remove_cv_t<T>*>(object), luaType);
        else
            lua_pushnil(L);
    }
}

} // namespace lua_object_detail

// The Lua type to push `object` under: its most derived class's when registered, else
// `defaultType`; null for a null object.
template <class T>
const char* resolve_lua_type(const T* object, const char* defaultType) {
    if (!object)
        return nullptr;
    auto found = native_type_lua_names.find(native_type_key(typeid(*object)));
    return found == native_type_lua_names.end() ? defaultType : found->second.c_str();
}

// Pushes one value: nil for a null object (or a type tolua++ does not know), otherwise the
// object as a tolua++ user type. Engine objects go through the script-id layer.
template <class T>
void push_native_object(lua_State* L, const char* defaultType, T* object) {
    if (!L)
        return;
    if (!object) {
        lua_pushnil(L);
        return;
    }
    if constexpr (lua_object_detail::is_engine_object<T>)
        lua_object_detail::push_under(L, object, defaultType);
    else
        lua_object_detail::push_under(L, object, resolve_lua_type(object, defaultType));
}

// Reads the object argument at `index` of Lua type `type` (nil reads as null). `out` is
// written only on success. Inside a binding's call, the object (or what keeps it alive) is held
// until the call returns: this is the one read of an object argument, receiver or record field.
template <class T>
bool read_native_object(lua_State* L, int index, const char* type, T** out, const char* functionName) {
    (void)functionName;
    if (!L || !out)
        return false;
    const int absolute = lua_object_detail::existing_index(L, index);
    if (!absolute || !check_usertype_arg(L, absolute, type, false))
        return false;
    void* pointer = lua_object_detail::live_user_pointer<T>(tolua_tousertype(L, absolute, nullptr));
    T* object = lua_object_detail::from_user_pointer<T>(pointer);
    if (pointer && !object)
        return false;
    cocos2d::binding::hold_for_call(object);
    *out = object;
    return true;
}

// The engine object at absolute `index`, already checked to be one ("cc.Ref"), held for the call
// like every object a binding reads; null when it is gone.
inline cocos2d::Ref* read_checked_ref(lua_State* L, int index) {
    cocos2d::Ref* object = live_engine_object(tolua_tousertype(L, index, nullptr));
    cocos2d::binding::CallHolds::hold(object);
    return object;
}

// Pushes an array table of the vector's objects in order. An element whose most derived class
// is not registered goes under the element type's Lua type; null elements, and elements with
// no registered type at all, are left out (the array has no holes). Each push may run the
// script (a finalizer at an allocation), which may change the engine's own container (a body's
// shapes, a node's children) and let its objects go: the pushes go through the pusher's own
// vector, which keeps every object until the last is pushed. Handed the engine's container, it
// copies it; handed a copy the caller made and no longer needs (std::move), it takes it over.
template <class T>
void push_native_vector(lua_State* L, cocos2d::Vector<T*> kept) {
    if (!L)
        return;
    luaL_checkstack(L, 8, "pushing an object array");
    const char* elementType = registered_lua_type(typeid(T));
    lua_newtable(L);
    int next = 1;
    for (T* object : kept) {
        const char* type = resolve_lua_type(object, elementType);
        if (!type || !toluafix_is_registered_type(L, type))
            continue;
        lua_pushinteger(L, next++);
        lua_object_detail::push_under(L, object, type);
        lua_rawset(L, -3);
    }
}

// Pushes a table of the map's objects by key, with the element rule of push_native_vector (and
// through its own map, as it does).
template <class T>
void push_native_map(lua_State* L, cocos2d::Map<std::string, T*> kept) {
    if (!L)
        return;
    luaL_checkstack(L, 8, "pushing an object map");
    const char* elementType = registered_lua_type(typeid(T));
    lua_newtable(L);
    for (const auto& entry : kept) {
        const char* type = resolve_lua_type(entry.second, elementType);
        if (!type || !toluafix_is_registered_type(L, type))
            continue;
        lua_pushlstring(L, entry.first.data(), entry.first.size());
        lua_object_detail::push_under(L, entry.second, type);
        lua_rawset(L, -3);
    }
}

// Appends to `out` (which retains them) the objects of the array table at `index`. Only user
// data that pass the user-type test for the element's Lua type ("cc.Ref" when the element
// class is not registered) are taken; other values are skipped.
template <class T>
bool read_native_vector(lua_State* L, int index, cocos2d::Vector<T*>* out, const char* functionName) {
    (void)functionName;
    if (!L || !out)
        return false;
    const int absolute = lua_object_detail::existing_index(L, index);
    tolua_Error err;
    if (!absolute || !tolua_istable(L, absolute, 0, &err) || !lua_checkstack(L, 6))
        return false;
    const char* registered = registered_lua_type(typeid(T));
    const char* elementType = registered ? registered : "cc.Ref";
    const int length = static_cast<int>(lua_objlen(L, absolute));
    for (int i = 1; i <= length; ++i) {
        lua_rawgeti(L, absolute, i);
        if (lua_isuserdata(L, -1) && check_usertype_arg(L, -1, elementType, false)) {
            if (T* object = lua_object_detail::from_user_pointer<T>(tolua_tousertype(L, -1, nullptr)))
                out->pushBack(object);
        }
        lua_pop(L, 1);
    }
    return true;
}

// Appends the "cc.Ref" objects among the arguments 2 .. count+1 to `out` (which retains them);
// values that are not user data are skipped. False for a count of 0, or at the first user data
// that is not an engine object (what was appended before stays).
template <class T>
bool read_variadic_object_vector(lua_State* L, int count, cocos2d::Vector<T*>* out) {
    if (!L || !out || count <= 0)
        return false;
    for (int index = 2; index <= count + 1; ++index) {
        if (!lua_isuserdata(L, index))
            continue;
        if (!check_usertype_arg(L, index, "cc.Ref", false))
            return false;
        if (T* object = lua_object_detail::from_user_pointer<T>(tolua_tousertype(L, index, nullptr)))
            out->pushBack(object);
    }
    return true;
}

// Copies the elements of class T of a legacy array (cocos2d::__Array) into `out`, replacing
// what it held. False, with `out` untouched, for a null or empty array.
template <class T, class LegacyArray>
bool array_to_object_vector(LegacyArray* array, cocos2d::Vector<T*>& out) {
    if (!array || array->count() == 0)
        return false;
    out.clear();
    for (decltype(array->count()) i = 0; i < array->count(); ++i) {
        if (T* object = dynamic_cast<T*>(array->getObjectAtIndex(i)))
            out.pushBack(object);
    }
    return true;
}
