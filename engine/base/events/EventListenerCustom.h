/*
 * Declares the listener for custom events of one name. Its handler lives in a protected member
 * that forwarding reads on every event.
 */
#pragma once

#include "engine/base/events/EventListener.h"

namespace cocos2d {

class EventCustom;

// Listens for the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

protected:
    std::function<void(EventCustom*)> _onCustomEvent;
};

} // namespace cocos2d
