#pragma once

#include "engine/2d/Node.h"
#include "engine/base/EventListener.h"
#include "engine/base/Vector.h"

namespace cocos2d {

// A node that script layers take their touches, keys and accelerometer through.
class Layer : public Node {
public:
    CREATE_FUNC(Layer);
    ~Layer() override;

    // Adds a fixed-priority listener that hears events no longer than the layer is on the stage:
    // the dispatcher drops it when the layer exits or is destroyed, so a listener acting for the
    // layer never outlives it.
    void addStageListener(EventListener* listener, int fixedPriority);

    void onExit() override;

protected:
    Layer() = default;

private:
    void removeStageListeners();

    Vector<EventListener*> _stageListeners;
};

} // namespace cocos2d
