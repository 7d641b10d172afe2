#pragma once

struct lua_State;

// The listener functions of the widget classes: addTouchEventListener and addClickEventListener
// on "ccui.Widget", addEventListener on "ccui.CheckBox", "ccui.RadioButton",
// "ccui.RadioButtonGroup", "ccui.Slider", "ccui.TextField", "ccui.PageView", "ccui.ScrollView"
// and "ccui.ListView", and addScrollViewEventListener on "ccui.ListView".
void extend_widget_listeners(lua_State* L);
