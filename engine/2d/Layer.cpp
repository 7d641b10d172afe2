#include "engine/2d/Layer.h"

#include "engine/base/events/EventDispatcher.h"

namespace cocos2d {

Layer::~Layer() {
    for (EventListener* listener : _stageListeners)
        _eventDispatcher->removeEventListener(listener);
}

void Layer::addStageListener(EventListener* listener, int fixedPriority) {
    if (!listener || !_eventDispatcher)
        return;
    for (ssize_t i = _stageListeners.size() - 1; i >= 0; --i)
        if (!_stageListeners.at(i)->isRegistered())
            _stageListeners.erase(i);
    _eventDispatcher->addEventListenerWithFixedPriority(listener, fixedPriority);
    if (!listener->isRegistered())
        return;
    _eventDispatcher->setEventListenerPaused(listener, !isRunning());
    _stageListeners.pushBack(listener);
}

// Told of every arrival and departure, a handler's moves and a Lua error's unwinding included:
// the listeners follow where the layer stands.
void Layer::runningChanged() {
    Node::runningChanged();
    pauseStageListeners(!isRunning());
}

void Layer::pauseStageListeners(bool paused) {
    for (EventListener* listener : _stageListeners)
        _eventDispatcher->setEventListenerPaused(listener, paused);
}

} // namespace cocos2d
