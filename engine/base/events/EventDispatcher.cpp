/*
 * Keeps registered listeners per listener id and retains each one from adding until removal. Every
 * dispatch builds a fresh ordered snapshot for the event's id: negative fixed priorities, then
 * scene-graph listeners front-most first, then positive fixed priorities. The whole snapshot is
 * retained during delivery, and any listener that was removed, disabled or paused in the meantime
 * is skipped. Touch events go through two stages: one-by-one listeners may swallow single touches,
 * and all-at-once listeners then get the rest together. Every removal goes through
 * removeEventListener.
 */
#include "engine/base/events/EventDispatcher.h"

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Macros.h"
#include "engine/base/Retained.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/EventTouch.h"

#include <algorithm>
#include <unordered_map>

namespace cocos2d {

namespace {

// Position of every node of the running scene in drawing order (children below z 0, the
// node, the other children). Later means nearer the viewer.
class DrawOrder {
public:
    // A null root means there is no running scene. The map then stays empty and every node ranks
    // -1.
    explicit DrawOrder(Node* root) {
        if (root)
            walk(root);
    }
    // -1 for nodes outside the running scene: they come last.
    int of(Node* node) const {
        auto it = _index.find(node);
        return it == _index.end() ? -1 : it->second;
    }

private:
    // Numbers the nodes in drawing order: children with local z below 0, then the node, then the
    // other children. For example, root R with children A (z -1) and B (z 2) gives A 0, R 1, B 2.
    // sortAllChildren runs first so that the negative children form a prefix of the list.
    void walk(Node* node) {
        node->sortAllChildren();
        const auto& children = node->getChildren();
        ssize_t i = 0;
        for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
            walk(children.at(i));
        _index[node] = _next++;
        for (; i < children.size(); ++i)
            walk(children.at(i));
    }

    std::unordered_map<Node*, int> _index;
    int _next = 0;
};

// Holds a reference on every listener in the list while this object lives. A callback that removes
// a listener therefore cannot free it mid-loop. The list is held by reference and must outlive
// this object.
struct RetainAll {
    explicit RetainAll(const std::vector<EventListener*>& listeners) : list(listeners) {
        for (EventListener* listener : list)
            listener->retain();
    }
    ~RetainAll() {
        for (EventListener* listener : list)
            listener->release();
    }
    const std::vector<EventListener*>& list;
};

// Appends the node itself and, only when recursive is set, all of its descendants depth-first.
void collectSubtree(Node* node, bool recursive, std::vector<Node*>& out) {
    out.push_back(node);
    if (!recursive)
        return;
    for (Node* child : node->getChildren())
        collectSubtree(child, true, out);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// A custom event maps to its event name. A touch event maps to the one-by-one id, but
// dispatchEvent sends touches through dispatchTouchEvent instead.
EventListener::ListenerID EventDispatcher::listenerIdFor(Event* event) {
    switch (event->getType()) {
    case Event::Type::CUSTOM:
        return static_cast<EventCustom*>(event)->getEventName();
    case Event::Type::TOUCH:
        return EventListener::ID_TOUCH_ONE_BY_ONE;
    case Event::Type::KEYBOARD:
        return EventListener::ID_KEYBOARD;
    case Event::Type::ACCELERATION:
        return EventListener::ID_ACCELERATION;
    case Event::Type::MOUSE:
        return EventListener::ID_MOUSE;
    case Event::Type::FOCUS:
        return EventListener::ID_FOCUS;
    case Event::Type::GAME_CONTROLLER:
        return EventListener::ID_GAME_CONTROLLER;
    }
    return {};
}

// Priority 0 marks the listener as scene-graph ordered. It starts paused while its node is not
// running, and null arguments register nothing.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    CCASSERT(listener && node, "a scene-graph listener needs a listener and a node");
    if (!listener || !node)
        return;
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setPaused(!node->isRunning());
    addListener(listener);
}

// Clearing the node puts the listener among the fixed ones. Priority 0 is refused because it would
// read as scene-graph.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    CCASSERT(listener, "listener must not be null");
    CCASSERT(fixedPriority != 0, "fixed priority 0 is reserved for scene-graph listeners");
    if (!listener || fixedPriority == 0)
        return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    addListener(listener);
}

// Priority 1 places the listener after the scene-graph listeners and after every negative
// priority. The autoreleased listener is kept alive by the reference that addListener takes.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Adding the same listener twice, or adding one whose checkAvailable is false, is logged and
// ignored. Appending keeps equal priorities in the order they were added.
void EventDispatcher::addListener(EventListener* listener) {
    if (listener->isRegistered()) {
        log("EventDispatcher: listener '%s' was added already", listener->getListenerID().c_str());
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener '%s' has no callback", listener->getListenerID().c_str());
        return;
    }
    listener->retain();
    listener->setRegistered(true);
    _listeners[listener->getListenerID()].push_back(listener);
}

// An emptied id list is erased, so hasEventListener turns false. Release comes last because it may
// free the listener. A running delivery still holds its own reference and skips the listener
// because its registered flag is now cleared.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered())
        return;
    auto it = _listeners.find(listener->getListenerID());
    if (it == _listeners.end())
        return;
    ListenerList& list = it->second;
    auto found = std::find(list.begin(), list.end(), listener);
    if (found == list.end())
        return;
    list.erase(found);
    if (list.empty())
        _listeners.erase(it);
    listener->setRegistered(false);
    listener->setAssociatedNode(nullptr);
    listener->release();
}

// Collects the matches first, because removeEventListener erases from the very lists and map being
// iterated.
void EventDispatcher::removeListenersIf(const std::function<bool(EventListener*)>& predicate) {
    ListenerList doomed;
    for (const auto& entry : _listeners)
        for (EventListener* listener : entry.second)
            if (predicate(listener))
                doomed.push_back(listener);
    for (EventListener* listener : doomed)
        removeEventListener(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    removeListenersIf([listenerType](EventListener* listener) { return listener->getType() == listenerType; });
}

// Only scene-graph listeners match: those whose node is the target or, when recursive, one of its
// descendants.
void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target)
        return;
    std::vector<Node*> nodes;
    collectSubtree(target, recursive, nodes);
    removeListenersIf([&nodes](EventListener* listener) {
        return listener->getAssociatedNode() &&
               std::find(nodes.begin(), nodes.end(), listener->getAssociatedNode()) != nodes.end();
    });
}

// Both type and id must match, so a listener of another kind that shares the id stays.
void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    removeListenersIf([&customEventName](EventListener* listener) {
        return listener->getType() == EventListener::Type::CUSTOM && listener->getListenerID() == customEventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersIf([](EventListener*) { return true; });
}

// Only scene-graph listeners of the collected nodes change; fixed-priority listeners are never
// touched.
void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (!target)
        return;
    std::vector<Node*> nodes;
    collectSubtree(target, recursive, nodes);
    for (const auto& entry : _listeners)
        for (EventListener* listener : entry.second)
            if (listener->getAssociatedNode() &&
                std::find(nodes.begin(), nodes.end(), listener->getAssociatedNode()) != nodes.end())
                listener->setPaused(paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

void EventDispatcher::setEventListenerPaused(EventListener* listener, bool paused) {
    if (listener && listener->isRegistered())
        listener->setPaused(paused);
}

// Only registered fixed-priority listeners can change, and never to 0. The new priority applies
// from the next dispatch, which sorts afresh.
void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->isRegistered() || listener->getAssociatedNode() || fixedPriority == 0)
        return;
    listener->setFixedPriority(fixedPriority);
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    return _listeners.count(listenerID) != 0;
}

// Example: fixed priorities 5, -2 and 1 plus scene-graph listener S give the order -2, S, 1, 5.
// Scene-graph listeners sort by global z, highest first, then by draw order, front-most first.
// Nodes outside the running scene rank -1 and come last.
EventDispatcher::ListenerList EventDispatcher::orderedListeners(const EventListener::ListenerID& id) const {
    auto it = _listeners.find(id);
    if (it == _listeners.end())
        return {};
    ListenerList fixed;
    ListenerList sceneGraph;
    for (EventListener* listener : it->second)
        (listener->getAssociatedNode() ? sceneGraph : fixed).push_back(listener);

    std::stable_sort(fixed.begin(), fixed.end(),
                     [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); });
    if (!sceneGraph.empty()) {
        Scene* running = Director::getInstance()->getRunningScene();
        const DrawOrder order(running);
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&order](EventListener* a, EventListener* b) {
            Node* na = a->getAssociatedNode();
            Node* nb = b->getAssociatedNode();
            if (na->getGlobalZOrder() != nb->getGlobalZOrder())
                return na->getGlobalZOrder() > nb->getGlobalZOrder();
            return order.of(na) > order.of(nb);
        });
    }

    ListenerList ordered;
    ordered.reserve(fixed.size() + sceneGraph.size());
    // fixed is sorted and holds no priority 0, so this iterator splits it into the negatives and
    // the positives.
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](EventListener* listener) { return listener->getFixedPriority() > 0; });
    ordered.insert(ordered.end(), fixed.begin(), firstPositive);
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), firstPositive, fixed.end());
    return ordered;
}

bool EventDispatcher::isListening(EventListener* listener) const {
    return listener->isRegistered() && listener->isEnabled() && !listener->isPaused();
}

// Listeners after one that calls stopPropagation are not called. The current target is cleared
// after the loop.
void EventDispatcher::deliver(const ListenerList& listeners, Event* event) {
    const RetainAll keepAlive(listeners);
    for (EventListener* listener : listeners) {
        if (event->isStopped())
            break;
        if (!isListening(listener))
            continue;
        event->setCurrentTarget(listener->getAssociatedNode());
        listener->_onEvent(event);
    }
    event->setCurrentTarget(nullptr);
}

// For each touch, the first one-by-one listener whose handleTouch returns true swallows it, and
// later listeners never see that touch. One snapshot serves all the touches.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const ListenerList oneByOne = orderedListeners(EventListener::ID_TOUCH_ONE_BY_ONE);
    const RetainAll keepOneByOne(oneByOne);
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        for (EventListener* listener : oneByOne) {
            if (event->isStopped())
                break;
            if (!isListening(listener))
                continue;
            event->setCurrentTarget(listener->getAssociatedNode());
            if (static_cast<EventListenerTouchOneByOne*>(listener)->handleTouch(touch, event)) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed)
            unswallowed.push_back(touch);
    }
    event->setCurrentTarget(nullptr);
    // All-at-once listeners all receive the same list of unswallowed touches.
    if (unswallowed.empty() || event->isStopped())
        return;

    const ListenerList allAtOnce = orderedListeners(EventListener::ID_TOUCH_ALL_AT_ONCE);
    const RetainAll keepAllAtOnce(allAtOnce);
    for (EventListener* listener : allAtOnce) {
        if (event->isStopped())
            break;
        if (!isListening(listener))
            continue;
        event->setCurrentTarget(listener->getAssociatedNode());
        static_cast<EventListenerTouchAllAtOnce*>(listener)->handleTouches(unswallowed, event);
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event)
        return;
    // A listener may drop the last other reference to the dispatcher or to the event (a script
    // that holds the event releases it): both live until the delivery is done.
    const Retained<EventDispatcher> keepThis(this);
    const Retained<Event> keepEvent(event);
    if (event->getType() == Event::Type::TOUCH)
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    else
        deliver(orderedListeners(listenerIdFor(event)), event);
}

// The event lives on the stack only for this call, so listeners must not keep a pointer to it.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

} // namespace cocos2d
