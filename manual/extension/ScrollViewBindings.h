#pragma once

struct lua_State;

// "cc.ScrollView": setDelegate, registerScriptHandler, unregisterScriptHandler.
void extend_ScrollView(lua_State* L);
// "cc.TableView": create, setDataSource, setDelegate, registerScriptHandler,
// unregisterScriptHandler.
void extend_TableView(lua_State* L);
