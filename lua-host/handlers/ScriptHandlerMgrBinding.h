#pragma once

struct lua_State;

// Registers the user types "ScheduleHandlerDelegate" and "ScriptHandlerMgr" and the global
// class "ScriptHandlerMgr" through which scripts reach the handler registry.
int open_script_handler_mgr_module(lua_State* state);
