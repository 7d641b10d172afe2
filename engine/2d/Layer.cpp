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

// The handlers told of entering or leaving may have changed it again: the listeners follow
// where the layer ended up.
void Layer::onEnter() {
    Node::onEnter();
    pauseStageListeners(!isRunning());
}

void Layer::onExit() {
    Node::onExit();
    pauseStageListeners(!isRunning());
}

void Layer::pauseStageListeners(bool paused) {
    for (EventListener* listener : _stageListeners)
        _eventDispatcher->setEventListenerPaused(listener, paused);
}

} // namespace cocos2d
