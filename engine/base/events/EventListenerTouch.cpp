/*
 * Implements both touch listener kinds. The one-by-one listener keeps a retained list of the
 * touches its onTouchBegan claimed. handleTouch adds a touch to that list on BEGAN, checks it on
 * MOVED, and removes it on ENDED or CANCELLED before running the end callback, then returns
 * whether the touch is swallowed. The all-at-once listener keeps no state of its own and only
 * picks the callback that matches the event code.
 */
#include "engine/base/events/EventListenerTouch.h"

#include "engine/base/Macros.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"

#include <algorithm>
#include <new>

namespace cocos2d {

// --- one by one ---

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    // Nothrow new gives null when allocation fails; the check then falls through to delete, which
    // does nothing on null, and a failed init frees the object the same way.
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

// Touches still in the list were retained when claimed and never ended or cancelled, so these are
// the last references this listener holds.
EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    for (Touch* touch : _claimedTouches)
        touch->release();
}

// The dispatcher hands touches through handleTouch; the generic callback is never the way in.
bool EventListenerTouchOneByOne::init() {
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, ID_TOUCH_ONE_BY_ONE, [](Event*) {});
}

// Without onTouchBegan no touch can ever be claimed, so the other three callbacks could never run.
bool EventListenerTouchOneByOne::checkAvailable() {
    return onTouchBegan != nullptr;
}

// The clone starts with an empty claim list and claims its own touches; only the callbacks and the
// swallow setting are copied.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* copy = create();
    if (!copy)
        return nullptr;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_needSwallow = _needSwallow;
    return copy;
}

// A linear search over the touches claimed and not yet ended.
bool EventListenerTouchOneByOne::hasClaimed(Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

// Only a touch found in the list is released, so forgetting an unclaimed touch, or the same one
// twice, changes nothing.
void EventListenerTouchOneByOne::forget(Touch* touch) {
    auto it = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    if (it == _claimedTouches.end())
        return;
    _claimedTouches.erase(it);
    touch->release();
}

bool EventListenerTouchOneByOne::handleTouch(Touch* touch, EventTouch* event) {
    // Held for the call: a callback may remove this listener and drop its last reference.
    retain();
    bool claimed = false;
    switch (event->getEventCode()) {
    case EventTouch::EventCode::BEGAN:
        // A touch is claimed only when the callback returns true, the listener is still registered
        // after the callback (it may have removed itself), and the touch is not already listed, so
        // a repeated BEGAN never retains it twice.
        if (onTouchBegan && onTouchBegan(touch, event) && isRegistered() && !hasClaimed(touch)) {
            touch->retain();
            _claimedTouches.push_back(touch);
        }
        // Checked again rather than taken from the callback, so a touch claimed by an earlier
        // BEGAN still counts as claimed.
        claimed = hasClaimed(touch);
        break;
    case EventTouch::EventCode::MOVED:
        // An unclaimed touch gets no callback and is not swallowed.
        claimed = hasClaimed(touch);
        if (claimed && onTouchMoved)
            onTouchMoved(touch, event);
        break;
    case EventTouch::EventCode::ENDED:
    case EventTouch::EventCode::CANCELLED: {
        claimed = hasClaimed(touch);
        if (!claimed)
            break;
        // Forgotten first, so a callback that starts a new touch finds this one gone.
        touch->retain();
        forget(touch);
        // One case serves both codes, so the callback is picked here by the event code.
        const ccTouchCallback& callback =
            event->getEventCode() == EventTouch::EventCode::ENDED ? onTouchEnded : onTouchCancelled;
        if (callback)
            callback(touch, event);
        touch->release();
        break;
    }
    }
    // Computed before release, which may destroy this listener; for example, a claimed touch with
    // swallowing off returns false, so later listeners still get it.
    const bool swallowed = claimed && _needSwallow;
    release();
    return swallowed;
}

// --- all at once ---

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerTouchAllAtOnce::init() {
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, ID_TOUCH_ALL_AT_ONCE, [](Event*) {});
}

// Any one of the four callbacks is enough.
bool EventListenerTouchAllAtOnce::checkAvailable() {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    EventListenerTouchAllAtOnce* copy = create();
    if (!copy)
        return nullptr;
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

// An event code outside the four leaves the pointer null, and an empty matching callback is
// skipped, so in both cases nothing runs.
void EventListenerTouchAllAtOnce::handleTouches(const std::vector<Touch*>& touches, EventTouch* event) {
    const ccTouchesCallback* callback = nullptr;
    switch (event->getEventCode()) {
    case EventTouch::EventCode::BEGAN:
        callback = &onTouchesBegan;
        break;
    case EventTouch::EventCode::MOVED:
        callback = &onTouchesMoved;
        break;
    case EventTouch::EventCode::ENDED:
        callback = &onTouchesEnded;
        break;
    case EventTouch::EventCode::CANCELLED:
        callback = &onTouchesCancelled;
        break;
    }
    if (callback && *callback)
        (*callback)(touches, event);
}

} // namespace cocos2d
