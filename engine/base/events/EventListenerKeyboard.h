#pragma once

#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventListener.h"

namespace cocos2d {

// Hears keys going down and up.
class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    // Needs at least one callback.
    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

protected:
    EventListenerKeyboard() = default;
    bool init();
};

} // namespace cocos2d
