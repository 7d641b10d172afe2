#include "manual/network/NetworkModule.h"

#include <lua.hpp>

int open_network_module(lua_State* L) {
    lua_getglobal(L, "_G");  // tolua++ registers into the table on top: the modules become globals
    if (lua_istable(L, -1)) {
        preload_socket_core(L);
        register_websocket_bindings(L);
        extend_WebSocket(L);
        register_xml_http_request_bindings(L);
    }
    lua_pop(L, 1);
    return 1;
}
