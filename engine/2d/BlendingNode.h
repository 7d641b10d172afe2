#pragma once

#include "engine/2d/Node.h"
#include "engine/math/BlendFunc.h"

namespace cocos2d {

// A node that keeps a blend function for what it draws (the engine's blend protocol). The node
// kinds that only this stand-in's scripts name and never draw themselves (atlas nodes, streaks,
// particles) derive from it.
template <class Base = Node>
class BlendingNode : public Base {
public:
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

protected:
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace cocos2d
