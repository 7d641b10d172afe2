#pragma once

// The extension module: table and scroll views, controls, the assets manager.

struct lua_State;

// The hand-written additions to the generated module's classes; answers 0.
int register_extension_manual_bindings(lua_State* L);

// Registers the generated module and the additions when "_G" is a table; answers 1.
int open_extension_module(lua_State* L);

// "cc.Control": registerControlEventHandler and unregisterControlEventHandler.
void extend_Control(lua_State* L);

// "cc.ParticleSystem3D": getParticlePool; "cc.ParticlePool": getActiveDataList.
void extend_ParticleSystem3D(lua_State* L);
void extend_ParticlePool(lua_State* L);

// "cc.ScrollView": setDelegate, registerScriptHandler, unregisterScriptHandler.
void extend_ScrollView(lua_State* L);
// "cc.TableView": create, setDataSource, setDelegate, registerScriptHandler,
// unregisterScriptHandler.
void extend_TableView(lua_State* L);
