/*
 * Defines the fixed listener ids and the base initialisation shared by every listener kind.
 */
#include "engine/base/events/EventListener.h"

namespace cocos2d {

const EventListener::ListenerID EventListener::ID_TOUCH_ONE_BY_ONE = "__touch_one_by_one";
const EventListener::ListenerID EventListener::ID_TOUCH_ALL_AT_ONCE = "__touch_all_at_once";
const EventListener::ListenerID EventListener::ID_KEYBOARD = "__keyboard";
const EventListener::ListenerID EventListener::ID_MOUSE = "__mouse";
const EventListener::ListenerID EventListener::ID_ACCELERATION = "__acceleration";
const EventListener::ListenerID EventListener::ID_FOCUS = "__focus";
const EventListener::ListenerID EventListener::ID_GAME_CONTROLLER = "__game_controller";

// Resets the listener to unregistered, enabled and paused; the dispatcher sets paused again when
// it registers the listener. This always returns true.
bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _type = type;
    _listenerID = listenerID;
    _onEvent = callback;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

// True only when init stored a base callback.
bool EventListener::checkAvailable() {
    return _onEvent != nullptr;
}

} // namespace cocos2d
