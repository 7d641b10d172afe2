#pragma once

// create, registerScriptHandler and clone on the six event-listener classes: Lua functions kept
// as handler ids under the listener, and forwarding callbacks that hand each engine event to the
// script engine.

struct lua_State;

void extend_EventListenerKeyboard(lua_State* L);
void extend_EventListenerTouchOneByOne(lua_State* L);
void extend_EventListenerTouchAllAtOnce(lua_State* L);
void extend_EventListenerMouse(lua_State* L);
void extend_EventListenerCustom(lua_State* L);
void extend_EventListenerAcceleration(lua_State* L);
