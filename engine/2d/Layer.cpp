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
    _eventDispatcher->setEventListenerPaused(listener, !_running);
    _stageListeners.pushBack(listener);
}

void Layer::onEnter() {
    Node::onEnter();
    pauseStageListeners(false);
}

void Layer::onExit() {
    Node::onExit();
    pauseStageListeners(true);
}

void Layer::pauseStageListeners(bool paused) {
    for (EventListener* listener : _stageListeners)
        _eventDispatcher->setEventListenerPaused(listener, paused);
}

} // namespace cocos2d
