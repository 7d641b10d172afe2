/*
 * Shows one layer of a list at a time by keeping the list and changing which entry is this node's
 * child. initWithArray adds the first entry, and switchTo removes the shown one and adds the
 * chosen one.
 */
#include "engine/2d/LayerMultiplex.h"

#include "engine/base/Autoreleased.h"

namespace cocos2d {

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    return autoreleased(new (std::nothrow) LayerMultiplex(),
                        [&](LayerMultiplex* multiplex) { return multiplex->initWithArray(layers); });
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!init())
        return false;
    _layers = layers;
    _enabledLayer = 0;
    if (!_layers.empty())
        addChild(_layers.at(0));
    return true;
}

void LayerMultiplex::switchTo(int index) {
    // With no layers every index is out of range, so the index 0 set by init is never used to read
    // the empty list.
    if (index < 0 || index >= static_cast<int>(_layers.size()) || index == _enabledLayer)
        return;
    removeChild(_layers.at(_enabledLayer), true);
    _enabledLayer = index;
    addChild(_layers.at(index));
}

} // namespace cocos2d
