#pragma once

#include "engine/base/events/Event.h"

#include <string>

namespace cocos2d {

// An event named by the program; it reaches the custom listeners of the same name.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    const std::string& getEventName() const { return _eventName; }

private:
    void* _userData = nullptr;
    std::string _eventName;
};

} // namespace cocos2d
