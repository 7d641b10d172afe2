#pragma once

// The legacy object containers cocos2d::__Array and cocos2d::__Dictionary as Lua tables.
//
// Pushing: an element whose most derived class has a registered Lua type is pushed as that
// object (through the script-id layer; its reference count is not changed); __String,
// __Double, __Float, __Integer and __Bool become strings, numbers and booleans; nested
// containers become nested tables; anything else is left out (an array keeps no hole).
// Containers that contain themselves, or nest deeper than lua_conversion::NestingPath allows,
// are left out at the point of recursion.
//
// Reading: user data must be engine objects (tolua++'s user-type test for "cc.Ref"), strings
// become __String, booleans __Bool, numbers __Double, tables nested containers (an array when
// element 1 is not nil, else a dictionary); other values are skipped. `out` receives an
// autoreleased container. A table that contains itself, a deeper nesting or a Lua stack that
// cannot grow makes the whole read answer false with `out` untouched. Readers never raise and
// leave the Lua stack as they found it.

struct lua_State;

namespace cocos2d {
class __Array;
class __Dictionary;
} // namespace cocos2d

// Elements in order, up to the first null one. A null array pushes an empty table.
void push_array_object(lua_State* L, cocos2d::__Array* array);
// Entries in the dictionary's order under their keys (integer keys as decimal text).
void push_dictionary_object(lua_State* L, cocos2d::__Dictionary* dictionary);

// An empty table answers true and leaves out untouched.
bool read_array_object(lua_State* L, int index, cocos2d::__Array** out);
// Keys that are strings or numbers (number keys as their text); a table without such keys
// answers true with a null out.
bool read_dictionary_object(lua_State* L, int index, cocos2d::__Dictionary** out);
// The arguments 2..count+1: numbers as __Integer (truncated toward zero), strings as __String,
// engine objects as themselves; other values skipped. A user data that is not a "cc.Ref" ends
// the walk with false. False for a count of 0; otherwise out receives the array either way.
bool read_variadic_array_object(lua_State* L, int count, cocos2d::__Array** out);
