#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace cocos2d {

class Event;
class Node;

// Receives the events of one listener id from the EventDispatcher. Each listener class fixes
// its id (custom listeners use the event name).
class EventListener : public Ref {
public:
    enum class Type {
        UNKNOWN,
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        MOUSE,
        ACCELERATION,
        FOCUS,
        GAME_CONTROLLER,
        CUSTOM,
    };
    using ListenerID = std::string;

    // The ids of the listener kinds with a fixed id, one per event type that is not custom.
    static const ListenerID ID_TOUCH_ONE_BY_ONE;
    static const ListenerID ID_TOUCH_ALL_AT_ONCE;
    static const ListenerID ID_KEYBOARD;
    static const ListenerID ID_MOUSE;
    static const ListenerID ID_ACCELERATION;
    static const ListenerID ID_FOCUS;
    static const ListenerID ID_GAME_CONTROLLER;

    // True when the listener has what it needs to receive events (its callbacks).
    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }
    bool isRegistered() const { return _isRegistered; }
    bool isPaused() const { return _paused; }

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    std::function<void(Event*)> _onEvent;

private:
    friend class EventDispatcher;

    void setPaused(bool paused) { _paused = paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    void setAssociatedNode(Node* node) { _node = node; }

    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    bool _isEnabled = true;
    bool _paused = false;
    // 0 means scene-graph priority (ordered by the node's place in the scene).
    int _fixedPriority = 0;
    Node* _node = nullptr;
};

} // namespace cocos2d
