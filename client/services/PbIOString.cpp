/*
 * Gives scripts a fixed-size byte buffer as user data with the metatable "protobuf.IOString".
 * registerPbIOString fills that metatable and pb_new_iostring makes each buffer. Every method
 * takes the buffer as argument 1, so scripts call them with ":". Bytes are only appended, read
 * back whole or by range, or dropped all at once.
 */
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <cstring>

#include "client/services/PbModule.h"

namespace zant {

namespace {

const char* const kMetatable = "protobuf.IOString";
constexpr std::uint32_t kCapacity = 65535;

// Lives whole inside the user data, about 64 KiB per buffer. count is the number of bytes held and
// stays within kCapacity.
struct IOString {
    std::uint32_t count;
    char buffer[kCapacity];
};

IOString* checkIOString(lua_State* L) {
    return static_cast<IOString*>(luaL_checkudata(L, 1, kMetatable));
}

int iostring_tostring(lua_State* L) {
    const IOString* self = checkIOString(L);
    lua_pushlstring(L, self->buffer, self->count);
    return 1;
}

int iostring_len(lua_State* L) {
    lua_pushinteger(L, checkIOString(L)->count);
    return 1;
}

int iostring_write(lua_State* L) {
    IOString* self = checkIOString(L);
    size_t length = 0;
    const char* bytes = luaL_checklstring(L, 2, &length);
    // The subtraction cannot wrap because count never exceeds kCapacity. With 65530 bytes held,
    // writing 6 fails and the buffer is left unchanged.
    if (length > kCapacity - self->count)
        return luaL_error(L, "Out of range");
    std::memcpy(self->buffer + self->count, bytes, length);
    self->count += static_cast<std::uint32_t>(length);
    return 0;
}

// sub(first, last): 1-based, inclusive.
int iostring_sub(lua_State* L) {
    const IOString* self = checkIOString(L);
    const lua_Integer first = luaL_checkinteger(L, 2);
    const lua_Integer last = luaL_checkinteger(L, 3);
    // With 10 bytes held, sub(3, 5) returns the bytes at offsets 2 to 4. An empty range such as
    // sub(4, 3) is an error.
    if (first < 1 || first > last || last > static_cast<lua_Integer>(self->count))
        return luaL_error(L, "Out of range");
    lua_pushlstring(L, self->buffer + first - 1, static_cast<size_t>(last - first + 1));
    return 1;
}

int iostring_clear(lua_State* L) {
    checkIOString(L)->count = 0;
    return 0;
}

const luaL_Reg kMethods[] = {
    {"__tostring", iostring_tostring}, {"__len", iostring_len}, {"write", iostring_write}, {"sub", iostring_sub},
    {"clear", iostring_clear},         {nullptr, nullptr},
};

} // namespace

void registerPbIOString(lua_State* L) {
    luaL_newmetatable(L, kMetatable); // creates it, or finds the one made before
    lua_pushvalue(L, -1);
    // The metatable serves as its own __index, so write, sub and clear are found through any
    // buffer.
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, kMethods);
    lua_pop(L, 1); /* the metatable */
}

int pb_new_iostring(lua_State* L) {
    auto* buffer = static_cast<IOString*>(lua_newuserdata(L, sizeof(IOString)));
    // Only count is set. Bytes past count are never read, because every reader stops there.
    buffer->count = 0;
    // registerPbIOString must already have run on this state; otherwise nil is pushed, the buffer
    // gets no metatable, and luaL_checkudata rejects it in every method.
    luaL_getmetatable(L, kMetatable);
    lua_setmetatable(L, -2);
    return 1;
}

} // namespace zant
