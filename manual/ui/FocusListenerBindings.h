#pragma once

struct lua_State;

// "cc.EventListenerFocus": create, registerScriptHandler and clone; answers 0.
int register_focus_listener_bindings(lua_State* L);
