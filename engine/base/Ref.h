#pragma once

namespace cocos2d {

// Base of every reference-counted engine object. A new object has one reference owned by its
// creator; autorelease() hands that reference to the current pool, which drops it at the end
// of the frame.
class Ref {
public:
    void retain();
    void release();
    Ref* autorelease();
    // 0 once the last reference went: the object is being destroyed, and scripts and weak links
    // no longer reach it.
    unsigned int getReferenceCount() const { return _referenceCount; }

    virtual ~Ref();

    // Unique per object for the life of the process; the script id of an object pushed to Lua.
    unsigned int _ID;
    // 0 until the object is first pushed to Lua; then the script engine must hear of its end.
    int _luaID = 0;
    void* _scriptObject = nullptr;
    // References a script holds on the object: its retains, and one a binding handed it to release.
    unsigned int _scriptReferences = 0;

    // What WeakLink holds: outlives the object while links to it remain, and tells them it went.
    struct WeakAnchor {
        bool alive = true;
        // The object's destructor has run: the last link to let go deletes the anchor.
        bool orphaned = false;
        unsigned int links = 0;
    };
    // Made on first use; the object's own until it is destroyed.
    WeakAnchor* weakAnchor();
    // A link lets go of its anchor (null: nothing).
    static void dropWeakAnchor(WeakAnchor* anchor);

protected:
    Ref();
    // An object's identity, count and links are its own.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    // Tells weak links and the script engine that the object is gone.
    void vanish();

    unsigned int _referenceCount = 1;
    WeakAnchor* _weakAnchor = nullptr;
};

// The create functions' rule: an object that initialises goes to the autorelease pool, one
// that does not (or was not allocated) is released and null comes back.
template <class T, class Init>
T* autoreleasedIfInitialised(T* object, Init init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    if (object)
        object->release();
    return nullptr;
}

} // namespace cocos2d
