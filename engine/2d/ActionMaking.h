#pragma once

#include "engine/base/Autoreleased.h"

#include <new>

namespace cocos2d {

// A new action of type T, initialised by init(action) and autoreleased; null when init fails.
template <class T, class Init>
T* makeAction(Init init) {
    return autoreleased(new (std::nothrow) T(), init);
}

} // namespace cocos2d
