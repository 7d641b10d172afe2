#pragma once

#include "engine/base/Ref.h"
#include "engine/base/events/EventListener.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Hands events to listeners. For one listener id the order is: fixed priorities below 0
// (ascending), then scene-graph listeners (front-most node first), then fixed priorities
// above 0 (ascending); equal priorities keep the order of adding. Listeners may be added and
// removed from inside a callback: an added one first hears the next event, a removed one
// hears nothing more. A scene-graph listener is paused while its node is not running.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (reserved for scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // Pauses or resumes one registered listener of any priority; it keeps its place in the order.
    void setEventListenerPaused(EventListener* listener, bool paused);

    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher hands out nothing.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

    // The listener id an event is delivered to.
    static EventListener::ListenerID listenerIdFor(Event* event);

private:
    using ListenerList = std::vector<EventListener*>;

    void addListener(EventListener* listener);
    void removeListenersIf(const std::function<bool(EventListener*)>& predicate);
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    ListenerList orderedListeners(const EventListener::ListenerID& id) const;
    void deliver(const ListenerList& listeners, Event* event);
    // One-by-one listeners get each touch in turn (claim and swallow), then all-at-once
    // listeners get the touches nobody swallowed.
    void dispatchTouchEvent(EventTouch* event);
    bool isListening(EventListener* listener) const;

    // Per listener id, in order of adding. Removal takes effect at once; a dispatch runs over
    // a retained copy and skips the listeners removed meanwhile.
    std::unordered_map<EventListener::ListenerID, ListenerList> _listeners;
    bool _isEnabled = true;
};

} // namespace cocos2d
