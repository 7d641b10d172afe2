#pragma once

#include "engine/base/Retained.h"
#include "engine/base/events/EventListenerTouch.h"

namespace cocos2d {

// A one-by-one touch listener that hands each phase to the target's own touch operations
// (onTouchBegan, onTouchMoved, onTouchEnded, onTouchCancelled), as controls, views and widgets
// take their touches. The target must outlive the listener: add it with the target's scene-graph
// priority, so the dispatcher drops it with the target.
template <class Target>
EventListenerTouchOneByOne* createForwardingTouchListener(Target* target, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // Each phase holds the target while it runs: the target's handlers may remove it, and its
    // operations go on after them.
    listener->onTouchBegan = [target](Touch* touch, Event* event) {
        const Retained<Target> keep(target);
        return target->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [target](Touch* touch, Event* event) {
        const Retained<Target> keep(target);
        target->onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [target](Touch* touch, Event* event) {
        const Retained<Target> keep(target);
        target->onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [target](Touch* touch, Event* event) {
        const Retained<Target> keep(target);
        target->onTouchCancelled(touch, event);
    };
    return listener;
}

} // namespace cocos2d
