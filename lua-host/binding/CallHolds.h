#pragma once

// Every object a binding reads stays alive until the call returns. Reading an argument can run the
// script (a table's __index, a garbage finalizer at any allocation), and the script may remove the
// very object the binding then uses: its last reference gone, the object would be freed under the
// binding. So every engine object a binding reads (its receiver, an object argument, an object
// field of a record) is retained for the call from the moment it is read (`CallHolds::hold`, taken
// by read_native_object, the one read of an object) and released when the call ends: an object
// whose last reference went during the call ends there. So is the object a binding answers, from
// before it is pushed (pushing allocates, which may run the script too). An object without a count
// of its own is kept alive as its declaration in CallKeepers.h says: by holding the engine objects
// it belongs to, or, when Lua owns it, by its collector leaving it alone while it is in use. When
// a Lua error unwinds the call, that last reference goes to the autorelease pool instead (no
// engine destructor runs while an error is in flight).
//
// Each binding run under the exception guard opens a `CallHolds` scope; scopes nest with the
// native stack (a binding that calls the script that calls another binding).

#include <array>
#include <vector>

namespace cocos2d {
class Ref;
}

namespace cocos2d::binding {

class CallHolds {
public:
    CallHolds();
    ~CallHolds();
    CallHolds(const CallHolds&) = delete;
    CallHolds& operator=(const CallHolds&) = delete;

    // Retains `object` until the innermost call ends. An object read again right after is not
    // held twice; one read again later (an element of a long array) is, each hold costing one
    // pointer. Outside any call, nothing outlives the caller's own statement, so nothing is held.
    static void hold(Ref* object);
    // The references that calls in progress hold on `object`: not the script's to see.
    static unsigned int heldOn(const Ref* object);
    // Marks `object`, one without a count that Lua may own (its collector deletes it), as read by
    // the innermost call until it ends; whether a call in progress reads it. A collector the
    // script calls on an object in use leaves it to Lua's garbage collector.
    static void use(const void* object);
    static bool inUse(const void* object);

private:
    bool heldLast(const Ref* object) const;
    unsigned int count(const Ref* object) const;

    static inline thread_local CallHolds* innermost = nullptr;
    CallHolds* _outer;
    int _uncaught;
    // Most calls hold their receiver and perhaps the object they answer: those take no
    // allocation.
    std::array<Ref*, 2> _inline {};
    std::vector<Ref*> _more;
    std::vector<const void*> _used;
};

} // namespace cocos2d::binding
