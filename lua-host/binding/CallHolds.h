#pragma once

// The object a binding is called on stays alive until the call returns. Reading an argument can
// run the script (a table's __index), and the script may remove the very object the binding then
// uses: its last reference gone, the object would be freed under the binding. So every receiver a
// binding takes is retained for the call (`CallHolds::hold`) and released when the call ends: an
// object whose last reference went during the call ends there. When a Lua error unwinds the call,
// that last reference goes to the autorelease pool instead (no engine destructor runs while an
// error is in flight).
//
// Each binding run under the exception guard opens a `CallHolds` scope; scopes nest with the
// native stack (a binding that calls the script that calls another binding).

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

    // Retains `object` until the innermost call ends (once per call, however often it is asked).
    // Outside any call, nothing outlives the caller's own statement, so nothing is held.
    static void hold(Ref* object);
    // The references that calls in progress hold on `object`: not the script's to see.
    static unsigned int heldOn(const Ref* object);

private:
    bool holds(const Ref* object) const;

    static inline thread_local CallHolds* innermost = nullptr;
    CallHolds* _outer;
    int _uncaught;
    // Almost every call holds one object, its receiver: that one takes no allocation.
    Ref* _first = nullptr;
    std::vector<Ref*> _more;
};

} // namespace cocos2d::binding
