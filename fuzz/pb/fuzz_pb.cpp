// The pb module's decoders, called the way a script calls them: any buffer, any position (as
// any Lua number), any format code. Each answers values or raises a Lua error; none reads
// outside the buffer.

#include "client/services/PbModule.h"
#include "fuzz/FuzzSupport.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstring>

namespace {

lua_State* state() {
    static lua_State* L = [] {
        lua_State* created = luaL_newstate();
        luaL_openlibs(created);
        zant::openPbModule(created);
        lua_settop(created, 0);
        return created;
    }();
    return L;
}

const char* const kDecoders[] = {"varint_decoder", "signed_varint_decoder", "read_tag",
                                 "struct_unpack",  "zig_zag_decode32",      "zig_zag_decode64"};
constexpr size_t kDecoderCount = sizeof(kDecoders) / sizeof(kDecoders[0]);

// Input: decoder choice (1 byte), a Lua number (8 bytes), then the buffer.
void callDecoder(lua_State* L, const uint8_t* data, size_t size) {
    if (size < 9)
        return;
    const char* name = kDecoders[data[0] % kDecoderCount];
    lua_Number number;
    std::memcpy(&number, data + 1, sizeof(number));
    const char* buffer = reinterpret_cast<const char*>(data + 9);
    const size_t length = size - 9;
    lua_getglobal(L, "pb");
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
    int arguments = 0;
    if (std::strcmp(name, "struct_unpack") == 0) {
        lua_pushinteger(L, length ? static_cast<unsigned char>(buffer[0]) : 0);
        ++arguments;
    }
    if (std::strncmp(name, "zig_zag", 7) != 0) {
        lua_pushlstring(L, buffer, length);
        ++arguments;
    }
    lua_pushnumber(L, number);
    lua_pcall(L, arguments + 1, LUA_MULTRET, 0);
    lua_settop(L, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    callDecoder(state(), data, size);
    return 0;
}
