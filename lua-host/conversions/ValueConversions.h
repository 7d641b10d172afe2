#pragma once

// cocos2d::Value and its vector and map forms as Lua values.
//
// Lua form: integers and floating kinds as numbers, booleans, strings; a vector as an array
// without holes; a map as a table under its string keys; an int-key map as a table under the
// decimal text of each key. Values of kind none or byte have no Lua form and are left out
// (alone, they push nothing). Reading: a table whose element 1 is not nil is a vector, any other
// table (also {}) a map; numbers read as doubles; functions, user data and nil are skipped.
//
// Readers never raise and leave the Lua stack as they found it. Nesting is followed to
// lua_conversion::NestingPath::kMaxDepth levels; a table that contains itself, a deeper nesting,
// more than NestingPath::kMaxElements tables and elements in all (shared tables counted each time
// they are reached) or a Lua stack that cannot grow makes the whole read answer false with `out`
// untouched.

#include "engine/base/data/Value.h"

struct lua_State;

void push_value(lua_State* L, const cocos2d::Value& value);
void push_value_vector(lua_State* L, const cocos2d::ValueVector& values);
void push_value_map(lua_State* L, const cocos2d::ValueMap& values);
// Keys as decimal text: the key 1 becomes the string "1", not the number 1.
void push_int_key_value_map(lua_State* L, const cocos2d::ValueMapIntKey& values);

// Any value: out is assigned when the value has a Value form, and left as it was otherwise
// (the answer is still true).
bool read_value(lua_State* L, int index, cocos2d::Value* out);
// Entries are stored into (or replace those of) out; keys that are neither strings nor numbers
// are skipped, number keys read as their text.
bool read_value_map(lua_State* L, int index, cocos2d::ValueMap* out, const char* functionName);
// As read_value_map, the key text turned into an int by its leading digits ("12" -> 12, "x" -> 0;
// beyond the int range it saturates); of keys landing on the same int the later one wins.
bool read_int_key_value_map(lua_State* L, int index, cocos2d::ValueMapIntKey* out, const char* functionName);
// Appends elements 1..length, skipping nil and values without a Value form.
bool read_value_vector(lua_State* L, int index, cocos2d::ValueVector* out);
// Appends the arguments 2..count+1 of the current call; false for a count of 0.
bool read_variadic_value_vector(lua_State* L, int count, cocos2d::ValueVector* out);
