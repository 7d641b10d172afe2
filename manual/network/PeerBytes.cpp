/*
 * Builds byte-value tables and paces Lua's collector by the cost of a value handed to a script.
 */
#include "manual/network/PeerBytes.h"

#include <lua.h>

#include <algorithm>
#include <climits>

void push_byte_array(lua_State* L, const char* bytes, size_t length) {
    lua_createtable(L, static_cast<int>(length), 0);
    for (size_t i = 0; i < length; ++i) {
        // The unsigned cast keeps bytes 128-255 from going negative.
        lua_pushinteger(L, static_cast<unsigned char>(bytes[i]));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

void collect_for(lua_State* L, size_t cost) {
    // The cost is given in kilobytes and capped to int: a cost of 1 MiB steps the collector by
    // 1024.
    lua_gc(L, LUA_GCSTEP, static_cast<int>(std::min<size_t>(cost >> 10, INT_MAX)));
}
