#pragma once

#include "engine/2d/Node.h"
#include "engine/base/data/Vector.h"
#include "engine/base/events/EventListener.h"

namespace cocos2d {

// A node that script layers take their touches, keys and accelerometer through.
class Layer : public Node {
public:
    CREATE_FUNC(Layer);
    ~Layer() override;

    // Adds a fixed-priority listener that hears events only while the layer runs: it is paused
    // while the layer is off the stage or still entering (and so across a removal and a new
    // addition, in its place in the order), and the dispatcher drops it when the layer is destroyed, so a listener
    // acting for the layer never outlives it.
    void addStageListener(EventListener* listener, int fixedPriority);

protected:
    Layer() = default;
    void runningChanged() override;

private:
    void pauseStageListeners(bool paused);

    // Those removed from the dispatcher meanwhile are left out at the next addition.
    Vector<EventListener*> _stageListeners;
};

} // namespace cocos2d
