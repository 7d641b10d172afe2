#pragma once

// The engine's generated Lua modules, in small: each module is a table of classes (Lua name,
// base, native type, methods) handed to one registrar that declares them to tolua++ and records
// them in native_type_lua_names and class_lua_names, as every class registrar must. The methods
// are rows of the binding kit (lua-host/BindingKit.h), which the files of this folder include
// through here.

#include <cstddef>
#include <typeinfo>
#include <vector>

#include <lua.h>

#include "lua-host/BindingKit.h"

struct GeneratedClass {
    const char* name;        // short name in its module: "Node"
    const char* luaType;     // "cc.Node"
    const char* baseLuaType; // "cc.Ref"; "" for a root class
    const std::type_info& nativeType;
    std::vector<cocos2d::binding::FunctionRow> methods; // each named "<luaType>:<name>"
    // False for a Lua type that objects of the native type must not be pushed under: the class is
    // entered in class_lua_names only, and the native type stays unmapped.
    bool mapsNativeType = true;
};

// Registers `classes` (bases before the classes deriving from them) in the module table
// `module`, which is created in the table on top of the Lua stack when missing. Leaves the Lua
// stack as it found it. A class registered again (same Lua type and base) keeps its methods and
// gains the new ones.
void register_generated_classes(lua_State* L, const char* module, const GeneratedClass* classes, std::size_t count);

template <std::size_t N>
void register_generated_classes(lua_State* L, const char* module, const GeneratedClass (&classes)[N]) {
    register_generated_classes(L, module, classes, N);
}
