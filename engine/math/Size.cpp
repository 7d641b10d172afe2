/*
 * Defines Size::ZERO and a tolerant equality that accepts differences below FLT_EPSILON in each
 * dimension.
 */
#include "engine/math/Size.h"

#include <cfloat>
#include <cmath>

namespace cocos2d {

const Size Size::ZERO(0.0f, 0.0f);

bool Size::equals(const Size& target) const {
    return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
}

} // namespace cocos2d
