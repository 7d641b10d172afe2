#pragma once

namespace cocos2d {

// One reference to an object (or to none) for the life of a scope. Whoever calls into a script
// holds what it still uses after the call in one of these: a handler may drop every other
// reference.
template <class T>
class Retained {
public:
    explicit Retained(T* object) : _object(object) {
        if (_object)
            _object->retain();
    }
    ~Retained() {
        if (_object)
            _object->release();
    }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;

    T* get() const { return _object; }

private:
    T* _object;
};

} // namespace cocos2d
