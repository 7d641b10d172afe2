#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

class Node;

// Something that happened, handed by the EventDispatcher to the listeners of its kind.
class Event : public Ref {
public:
    enum class Type {
        TOUCH,
        KEYBOARD,
        ACCELERATION,
        MOUSE,
        FOCUS,
        GAME_CONTROLLER,
        CUSTOM,
    };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    // Listeners after the current one do not receive the event.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the scene-graph listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    friend class EventDispatcher;
    void setCurrentTarget(Node* target) { _currentTarget = target; }

    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace cocos2d
