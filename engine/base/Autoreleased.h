#pragma once

#include <new>

namespace cocos2d {

// The usual end of a create function: the new object (null when out of memory), initialised by
// init(object); autoreleased when that succeeds, deleted otherwise.
//   return autoreleased(new (std::nothrow) MoveBy(), [&](MoveBy* a) { return a->initWithDuration(d, p); });
template <class T, class Init>
T* autoreleased(T* object, Init init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace cocos2d
