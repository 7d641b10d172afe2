#pragma once

#include "engine/base/Retained.h"
#include "engine/base/events/EventListenerTouch.h"

namespace cocos2d {

// One phase of the target's touch handling, holding the target while it runs: the target's
// handlers may remove it, and its operation goes on after them.
template <class Target, class Phase>
auto heldPhase(Target* target, Phase phase) {
    return [target, phase](Touch* touch, Event* event) {
        const Retained<Target> keep(target);
        return (target->*phase)(touch, event);
    };
}

// A one-by-one touch listener that hands each phase to the target's own touch operations
// (onTouchBegan, onTouchMoved, onTouchEnded, onTouchCancelled), as controls, views and widgets
// take their touches. The target must outlive the listener: add it with the target's scene-graph
// priority, so the dispatcher drops it with the target.
template <class Target>
EventListenerTouchOneByOne* createForwardingTouchListener(Target* target, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = heldPhase(target, &Target::onTouchBegan);
    listener->onTouchMoved = heldPhase(target, &Target::onTouchMoved);
    listener->onTouchEnded = heldPhase(target, &Target::onTouchEnded);
    listener->onTouchCancelled = heldPhase(target, &Target::onTouchCancelled);
    return listener;
}

} // namespace cocos2d
