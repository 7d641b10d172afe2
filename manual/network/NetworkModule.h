#pragma once

// The network area's Lua registrations. Each takes the Lua state and answers 1 (callers ignore
// it); the registrars put their classes into the "cc" table of the table on top of the Lua
// stack, which the entry point keeps as "_G" while they run.

struct lua_State;

// Entry point called by the boot step: when "_G" is a table, runs preload_socket_core,
// register_websocket_bindings, extend_WebSocket and register_xml_http_request_bindings, in
// that order.
int open_network_module(lua_State* L);

// Fills package.preload with LuaSocket: "socket.core" and "mime.core" (its C openers) and its
// ten Lua modules ("ltn12", "mime", "socket.ftp", "socket.headers", "socket.http",
// "socket.mbox", "socket.smtp", "socket.tp", "socket.url", "socket"), each compiled from a text
// embedded at build time when first required, so no LuaSocket file is needed on the search path.
int preload_socket_core(lua_State* L);

// "cc.WebSocket" with create, createByAProtocol, createByProtocolArray, getReadyState, close
// and sendString.
int register_websocket_bindings(lua_State* L);
// Adds registerScriptHandler and unregisterScriptHandler to "cc.WebSocket" when it exists.
int extend_WebSocket(lua_State* L);

// "cc.XMLHttpRequest" (base "cc.Ref") with its properties and functions.
int register_xml_http_request_bindings(lua_State* L);
