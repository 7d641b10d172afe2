#pragma once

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
    listener->onTouchBegan = [target](Touch* touch, Event* event) { return target->onTouchBegan(touch, event); };
    listener->onTouchMoved = [target](Touch* touch, Event* event) { target->onTouchMoved(touch, event); };
    listener->onTouchEnded = [target](Touch* touch, Event* event) { target->onTouchEnded(touch, event); };
    listener->onTouchCancelled = [target](Touch* touch, Event* event) { target->onTouchCancelled(touch, event); };
    return listener;
}

} // namespace cocos2d
