#pragma once

struct lua_State;

// "ccui.LayoutParameter": getMargin and setMargin.
void extend_LayoutParameter(lua_State* L);
// "ccui.EditBox": registerScriptEditBoxHandler and unregisterScriptEditBoxHandler.
void extend_EditBox(lua_State* L);
