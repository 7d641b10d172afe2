#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/data/Vector.h"

namespace cocos2d {

// Holds several layers and shows one of them at a time (the first at the start).
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);

    // Shows the layer at index instead of the current one; an index outside the layers changes
    // nothing.
    void switchTo(int index);
    int getEnabledLayer() const { return _enabledLayer; }
    ssize_t getLayerCount() const { return _layers.size(); }

protected:
    LayerMultiplex() = default;
    bool initWithArray(const Vector<Layer*>& layers);

private:
    Vector<Layer*> _layers;
    int _enabledLayer = 0;
};

} // namespace cocos2d
