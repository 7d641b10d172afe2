#pragma once

// The "pb" Lua module: the byte-level protocol-buffer wire format for the game's scripts
// (varints, zig-zag values, fixed-width little-endian values, tags) and the fixed-capacity
// byte buffer "protobuf.IOString". Failures raise Lua errors with fixed texts: "Out of range",
// "Unknown, format", "error data %s, len:%d".
//
// Decoder positions are 0-based byte offsets; a position outside the buffer, or a value that
// would reach past its end, raises "Out of range" instead of reading beyond the string.

struct lua_State;

namespace zant {

// Registers the metatable "protobuf.IOString" and the global module "pb" (also in
// package.loaded). Like a Lua opener it leaves the module table on the stack and returns 1.
int openPbModule(lua_State* L);

// The IOString part, used by openPbModule: registers the metatable and its methods (stack
// unchanged), and pb.new_iostring.
void registerPbIOString(lua_State* L);
int pb_new_iostring(lua_State* L);

} // namespace zant
