#pragma once

#include "engine/base/events/Event.h"

namespace cocos2d {

namespace ui {
class Widget;
} // namespace ui

// The keyboard focus moved from one widget to another (either may be null). Not counted: whoever
// dispatches it holds both widgets until the delivery ends.
class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), _widgetLoseFocus(widgetLoseFocus), _widgetGetFocus(widgetGetFocus) {}

    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }
    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }

private:
    ui::Widget* _widgetLoseFocus;
    ui::Widget* _widgetGetFocus;
};

} // namespace cocos2d
