#pragma once

#include "engine/math/BlendFunc.h"

namespace cocos2d {

// What a node that blends its pixels offers: its blend function.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

} // namespace cocos2d
