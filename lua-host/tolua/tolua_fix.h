#pragma once

// Script ids and handler ids over tolua++.
//
// Every engine object that reaches Lua gets a script id (its engine id) and every Lua function
// kept by native code gets a handler id; both live in three tables of the Lua registry, so
// native code can find, call and drop them later without holding Lua references of its own.
// This layer also replaces tolua++'s class "__newindex" event (scripts may replace members of
// bound classes; the native function a base class had is kept in that base's ".backup") and
// adds "tolua.getcfunction" to reach the kept functions.
//
// The tolua++ user data of an engine object holds the address of its cocos2d::Ref part.

#include <tolua++.h>

namespace cocos2d {
class Ref;
}

// Registry tables created by toluafix_open.
inline constexpr const char* TOLUAFIX_REFID_PTR_MAPPING = "toluafix_refid_ptr_mapping";
inline constexpr const char* TOLUAFIX_REFID_TYPE_MAPPING = "toluafix_refid_type_mapping";
inline constexpr const char* TOLUAFIX_REFID_FUNCTION_MAPPING = "toluafix_refid_function_mapping";
// Object address -> user data; keeps pushed engine objects' user data alive until removal.
inline constexpr const char* TOLUA_VALUE_ROOT = "tolua_value_root";

// Opens tolua++ on the state (when not open yet), creates the three id tables and
// "tolua_value_root" in the registry, and adds "getcfunction" to the "tolua" table.
// Leaves the Lua stack as it found it.
void toluafix_open(lua_State* L);

// Pushes an engine object under the Lua type of its most derived registered class (else
// `defaultType`), giving it its script id on the first push. Returns 0 when pushed; -1 with
// nil pushed when the object or `scriptId` is null, or when neither type is registered.
int toluafix_push_object(lua_State* L, int engineId, int* scriptId, cocos2d::Ref* object, const char* defaultType);
// The same for an object that is not reference counted but has a script id of its own
// (cocos2d::ScriptIdentity), under exactly the Lua type `type`: its user data holds `object`.
int toluafix_push_identified(lua_State* L, int engineId, int* scriptId, void* object, const char* type);

// Keeps the function at the absolute index `index` under a new handler id and returns the id;
// 0 (nothing kept) when the value there is not a function.
int toluafix_register_function(lua_State* L, int index);
// Pushes the function kept under `handler`, or nil.
void toluafix_push_function(lua_State* L, int handler);
void toluafix_release_function(lua_State* L, int handler);

// Forgets an object's script id and cuts its Lua value off from the native object.
// 0 removed; -1 id 0, or broken entries (reported on standard output); -2 unknown id;
// -3 Lua had collected the user data already.
int toluafix_release_object(lua_State* L, int scriptId);

// Argument check for function arguments of bindings: fills `err` with the expected type
// "[not function]" on failure. `type` and `def` are not used.
bool toluafix_check_function(lua_State* L, int index, const char* type, int def, tolua_Error* err);
bool toluafix_check_table(lua_State* L, int index, const char* type, int def, tolua_Error* err);

// Writes the Lua stack, top first, to standard output.
void toluafix_dump_stack(lua_State* L, const char* label);

// "tolua.getcfunction"(class or object, name): the native function that scripts replaced.
int toluafix_getcfunction(lua_State* L);

// The "__newindex" event of every tolua++ class metatable (installed for each metatable that
// tolua++ creates): arguments (subject, key, value).
int class_newindex_metamethod(lua_State* L);
// Saves, in the nearest base metatable that holds it, the member that assigning (class, key)
// at stack positions 1 and 2 shadows, in that metatable's ".backup"; the first save stays.
void backup_class_member(lua_State* L);

// True when tolua++ knows the user type `type` (pushing under an unknown type would crash it).
bool toluafix_is_registered_type(lua_State* L, const char* type);

// For the ".collector" of a class whose objects Lua may own. When the user data at `index` is an
// object of `type` that Lua owns (registered for collection), ends that ownership, cuts the user
// data off from the object and answers the object's address for the caller to delete; null
// otherwise. Scripts reach collectors too (rawget(cc.AABB, ".collector")(x)): whatever they
// pass, nothing is deleted that Lua does not own, and nothing is deleted twice.
void* toluafix_take_owned_object(lua_State* L, int index, const char* type);

// tolua.cast: pushes the object at `index` as a user type of `type` and answers true, or pushes
// nil and answers false. Only a tolua++ object qualifies, and only a cast a binding can read
// back safely: between engine classes (their readers check the class), or from any other class
// to itself or one of its bases. A cast across the line between engine objects and the value
// classes (boxes, rays, physics joints) would have a binding read one as the other.
bool toluafix_push_cast(lua_State* L, int index, const char* type);

// Puts argument checks in front of the functions of the "tolua" table (once per state), and
// the cast above in place of tolua++'s.
void toluafix_check_tolua_functions(lua_State* L);
