#include "engine/2d/Layer.h"

#include "engine/base/EventDispatcher.h"

namespace cocos2d {

Layer::~Layer() {
    removeStageListeners();
}

void Layer::addStageListener(EventListener* listener, int fixedPriority) {
    if (!listener || !_eventDispatcher)
        return;
    _eventDispatcher->addEventListenerWithFixedPriority(listener, fixedPriority);
    _stageListeners.pushBack(listener);
}

void Layer::onExit() {
    Node::onExit();
    removeStageListeners();
}

void Layer::removeStageListeners() {
    for (EventListener* listener : _stageListeners)
        _eventDispatcher->removeEventListener(listener);
    _stageListeners.clear();
}

} // namespace cocos2d
