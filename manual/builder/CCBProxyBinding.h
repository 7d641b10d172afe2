#pragma once

// "cc.CCBProxy", and the reader and animation manager functions the generated builder classes
// lack.

struct lua_State;

// Registers "cc.CCBProxy" (base "cc.Layer") in module "cc" of the table on top of the stack;
// answers 1.
int register_ccb_proxy_binding(lua_State* L);
// The proxy, then "cc.CCBReader:load" and "cc.CCBAnimationManager:setCallFuncForLuaCallbackNamed"
// (each only when its class is registered); answers 0.
int register_cocosbuilder_manual_bindings(lua_State* L);
