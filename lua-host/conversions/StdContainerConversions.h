#pragma once

// Standard vectors of numbers and strings, and string-to-string maps, as Lua tables.
//
// Readers (state, index, out, function name) append to (or insert into) the caller's
// container and answer false, having added nothing, when the value at `index` is not a table.
// Elements of the wrong kind are skipped. Pushers push one new table (nothing for a null state).

#include <map>
#include <string>
#include <vector>

struct lua_State;

bool read_float_vector(lua_State* L, int index, std::vector<float>* out, const char* functionName);
// Elements truncated toward zero.
bool read_int_vector(lua_State* L, int index, std::vector<int>* out, const char* functionName);
// Elements as the low 16 bits of their int truncation.
bool read_ushort_vector(lua_State* L, int index, std::vector<unsigned short>* out, const char* functionName);
// Strings and numbers (as Lua writes them).
bool read_string_vector(lua_State* L, int index, std::vector<std::string>* out, const char* functionName);
// Pairs whose key and value are both strings or numbers; a later key text replaces an earlier.
bool read_string_map(lua_State* L, int index, std::map<std::string, std::string>* out, const char* functionName);

void push_float_vector(lua_State* L, const std::vector<float>& values);
void push_int_vector(lua_State* L, const std::vector<int>& values);
void push_ushort_vector(lua_State* L, const std::vector<unsigned short>& values);
void push_string_vector(lua_State* L, const std::vector<std::string>& values);
void push_string_map(lua_State* L, const std::map<std::string, std::string>& values);
