/*
 * Hands the four network registrars, in their fixed order, to open_module_with.
 */
#include "manual/network/NetworkModule.h"

#include "manual/ModuleEntry.h"

int open_network_module(lua_State* L) {
    return open_module_with(
        L, {preload_socket_core, register_websocket_bindings, extend_WebSocket, register_xml_http_request_bindings});
}
