#pragma once

// The UI module: widget listeners, layout margins, edit boxes and focus.

struct lua_State;

// The hand-written additions to the generated module's widget classes; answers 0.
int register_ui_manual_bindings(lua_State* L);

// Registers the generated module, the additions and the focus listener's functions when "_G"
// is a table; answers 1.
int open_ui_module(lua_State* L);

// "cc.EventListenerFocus": create, registerScriptHandler and clone; answers 0.
int register_focus_listener_bindings(lua_State* L);

// "ccui.LayoutParameter": getMargin and setMargin.
void extend_LayoutParameter(lua_State* L);
// "ccui.EditBox": registerScriptEditBoxHandler and unregisterScriptEditBoxHandler.
void extend_EditBox(lua_State* L);

// The listener functions of the widget classes: addTouchEventListener and addClickEventListener
// on "ccui.Widget", addEventListener on "ccui.CheckBox", "ccui.RadioButton",
// "ccui.RadioButtonGroup", "ccui.Slider", "ccui.TextField", "ccui.PageView", "ccui.ScrollView"
// and "ccui.ListView", and addScrollViewEventListener on "ccui.ListView".
void extend_widget_listeners(lua_State* L);
