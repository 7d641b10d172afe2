#pragma once

// What bytes from a peer (a WebSocket message, an HTTP response) cost a script once handed over,
// and the bound on that cost. A string costs about its length; a byte array is a table with one
// number per byte, some 16 bytes of Lua memory each.

#include <cstddef>

struct lua_State;

// The most Lua memory one value from a peer may cost a script.
constexpr size_t kMaxPeerValueCost = 64u << 20;
constexpr size_t kLuaBytesPerArrayByte = 16;
// The longest byte array a peer's value may become.
constexpr size_t kMaxPeerByteArray = kMaxPeerValueCost / kLuaBytesPerArrayByte;

// Pushes the bytes as a table of their values 0-255 at indices 1..length. The caller keeps
// length within kMaxPeerByteArray and makes room for two stack slots.
void push_byte_array(lua_State* L, const char* bytes, size_t length);

// Lua's incremental collector is paced by allocations, and one of that size moves it hardly at
// all: this steps it by the cost of what the script was handed, so that a peer's values are
// collected about as fast as they come.
void collect_for(lua_State* L, size_t cost);
