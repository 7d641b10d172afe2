#pragma once

// LuaSocket's own Lua modules, embedded at build time from the installed files
// (manual/network/EmbedLuaSocket.cmake writes the table into the build folder).

#include <cstddef>

struct LuaSocketScript {
    const char* moduleName; // "socket.http"
    const char* text;
    std::size_t size;
};

// In preload order: "ltn12", "mime", "socket.ftp", "socket.headers", "socket.http",
// "socket.mbox", "socket.smtp", "socket.tp", "socket.url", "socket".
extern const LuaSocketScript luasocket_scripts[];
extern const std::size_t luasocket_script_count;
