#pragma once

// Plain arguments of bindings: booleans, integers of given widths, numbers and strings.
//
// Every reader (state, index, out, function name) answers whether the value at `index` passed
// tolua++'s test for its kind; on false `out` is untouched. Readers never raise and leave the
// Lua stack as they found it. The function name names the calling binding; nothing uses it.
// Integer readers truncate toward zero; a number beyond the intermediate integer's range keeps
// its low bits, NaN reads as 0 (lua-host/conversions/ConversionNumbers.h).

#include <sys/types.h>

#include <cstdint>
#include <string>

struct lua_State;

// A boolean, or nil (false).
bool read_bool(lua_State* L, int index, bool* out, const char* functionName);
// A number or numeric string; 2147483648 gives -2147483648.
bool read_int32(lua_State* L, int index, int* out, const char* functionName);
// 32-bit semantics on every platform: the value is an int32, sign-extended into the long.
bool read_long(lua_State* L, int index, long* out, const char* functionName);
bool read_ssize(lua_State* L, int index, ssize_t* out, const char* functionName);
// Saturates beyond the 64-bit range.
bool read_int64(lua_State* L, int index, std::int64_t* out, const char* functionName);
// The low 8 bits of the 32-bit truncation, in a 16-bit slot (257 gives 1, -1 gives 255).
bool read_uint8(lua_State* L, int index, std::uint16_t* out, const char* functionName);
bool read_uint16(lua_State* L, int index, std::uint16_t* out, const char* functionName);
// The low 32 bits (-1 gives 4294967295); read_ulong keeps 32-bit semantics in its long.
bool read_uint32(lua_State* L, int index, std::uint32_t* out, const char* functionName);
bool read_ulong(lua_State* L, int index, unsigned long* out, const char* functionName);
bool read_number(lua_State* L, int index, double* out, const char* functionName);
// A string or a number (as Lua writes it), or nil (the empty text).
bool read_std_string(lua_State* L, int index, std::string* out, const char* functionName);
