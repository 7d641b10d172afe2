#pragma once

#include "engine/base/events/EventListener.h"

namespace cocos2d {

namespace ui {
class Widget;
} // namespace ui

// Hears the focus moving between widgets.
class EventListenerFocus : public EventListener {
public:
    using FocusCallback = std::function<void(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)>;

    static EventListenerFocus* create();

    // Needs the callback.
    bool checkAvailable() override;
    EventListenerFocus* clone() override;

    FocusCallback onFocusChanged;

protected:
    EventListenerFocus() = default;
    bool init();
};

} // namespace cocos2d
