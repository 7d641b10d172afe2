#pragma once

#include "engine/base/events/EventListener.h"

#include <functional>
#include <vector>

namespace cocos2d {

class EventTouch;
class Touch;

// Hears touches one at a time. A touch that onTouchBegan claims (returns true for) is followed by
// this listener to its end: only claimed touches reach onTouchMoved/Ended/Cancelled. With
// swallowing on, a claimed touch goes to no later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    using ccTouchBeganCallback = std::function<bool(Touch*, Event*)>;
    using ccTouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // Needs onTouchBegan.
    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    // One touch of the event; true when this listener swallows it (claimed, swallowing on).
    bool handleTouch(Touch* touch, EventTouch* event);
    bool hasClaimed(Touch* touch) const;

    ccTouchBeganCallback onTouchBegan;
    ccTouchCallback onTouchMoved;
    ccTouchCallback onTouchEnded;
    ccTouchCallback onTouchCancelled;

protected:
    EventListenerTouchOneByOne() = default;
    ~EventListenerTouchOneByOne() override;
    bool init();

private:
    void forget(Touch* touch);

    // Retained until they end, so a new touch at a reused address is never taken for an old one.
    std::vector<Touch*> _claimedTouches;
    bool _needSwallow = false;
};

// Hears all the touches of an event at once (those no one-by-one listener swallowed).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    using ccTouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    // Needs at least one callback.
    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    void handleTouches(const std::vector<Touch*>& touches, EventTouch* event);

    ccTouchesCallback onTouchesBegan;
    ccTouchesCallback onTouchesMoved;
    ccTouchesCallback onTouchesEnded;
    ccTouchesCallback onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() = default;
    bool init();
};

} // namespace cocos2d
