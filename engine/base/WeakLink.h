#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

// A pointer to an object that it does not keep alive: it reads null once the object is
// destroyed. Holders whose link would make a cycle (an object and what owns it) use one, so
// that no reader, the engine's own steps or a script's getter, ever meets a freed object.
template <class T>
class WeakLink {
public:
    WeakLink() = default;
    explicit WeakLink(T* object) { reset(object); }
    WeakLink(const WeakLink& other) { reset(other.get()); }
    WeakLink& operator=(const WeakLink& other) {
        reset(other.get());
        return *this;
    }
    ~WeakLink() { reset(nullptr); }

    T* get() const { return _anchor && _anchor->alive ? _object : nullptr; }
    WeakLink& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object) {
        Ref::WeakAnchor* next = object ? object->weakAnchor() : nullptr;
        if (next)
            ++next->links;
        Ref::dropWeakAnchor(_anchor);
        _anchor = next;
        _object = object;
    }

private:
    T* _object = nullptr;
    Ref::WeakAnchor* _anchor = nullptr;
};

} // namespace cocos2d
