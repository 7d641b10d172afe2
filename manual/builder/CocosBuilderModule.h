#pragma once

// The builder module: the generated reader classes, "cc.CCBProxy" and the reader additions.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_cocosbuilder_module(lua_State* L);

// "cc.CCBProxy", and the reader and animation manager functions the generated builder classes
// lack.
// Registers "cc.CCBProxy" (base "cc.Layer") in module "cc" of the table on top of the stack;
// answers 1.
int register_ccb_proxy_binding(lua_State* L);
// The proxy, then "cc.CCBReader:load" and "cc.CCBAnimationManager:setCallFuncForLuaCallbackNamed"
// (each only when its class is registered); answers 0.
int register_cocosbuilder_manual_bindings(lua_State* L);
