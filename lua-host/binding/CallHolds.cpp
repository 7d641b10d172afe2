#include "lua-host/binding/CallHolds.h"

#include <algorithm>
#include <exception>

#include "engine/base/Ref.h"

namespace cocos2d::binding {

namespace {

// A held object let go: released, except that while an error unwinds, the last reference goes to
// the pool, which releases it at the end of the frame: the object's destructor may call into the
// Lua state the error is leaving.
void let_go(Ref* object, bool unwinding) {
    if (unwinding && object->getReferenceCount() == 1)
        object->autorelease();
    else
        object->release();
}

} // namespace

CallHolds::CallHolds() : _outer(innermost), _uncaught(std::uncaught_exceptions()) {
    innermost = this;
}

CallHolds::~CallHolds() {
    innermost = _outer;
    const bool unwinding = std::uncaught_exceptions() > _uncaught;
    for (Ref* object : _more)
        let_go(object, unwinding);
    for (auto slot = _inline.rbegin(); slot != _inline.rend(); ++slot)
        if (*slot)
            let_go(*slot, unwinding);
}

bool CallHolds::heldLast(const Ref* object) const {
    return object == _inline[0] || object == _inline[1] || (!_more.empty() && _more.back() == object);
}

unsigned int CallHolds::count(const Ref* object) const {
    return static_cast<unsigned int>(std::count(_inline.begin(), _inline.end(), object) +
                                     std::count(_more.begin(), _more.end(), object));
}

void CallHolds::hold(Ref* object) {
    CallHolds* call = innermost;
    // An object being destroyed (its last reference gone) is not held: a read finds it gone and a
    // push answers nil.
    if (!object || !call || call->heldLast(object) || object->getReferenceCount() == 0)
        return;
    // Room first and the retain next: an allocation failing leaves nothing held.
    const auto slot = std::find(call->_inline.begin(), call->_inline.end(), nullptr);
    if (slot == call->_inline.end())
        call->_more.reserve(call->_more.size() + 1);
    object->retain();
    if (slot != call->_inline.end())
        *slot = object;
    else
        call->_more.push_back(object);
}

void CallHolds::use(const void* object) {
    CallHolds* call = innermost;
    if (object && call && (call->_used.empty() || call->_used.back() != object))
        call->_used.push_back(object);
}

bool CallHolds::inUse(const void* object) {
    for (const CallHolds* call = innermost; call; call = call->_outer) {
        if (std::find(call->_used.begin(), call->_used.end(), object) != call->_used.end())
            return true;
    }
    return false;
}

unsigned int CallHolds::heldOn(const Ref* object) {
    unsigned int held = 0;
    for (const CallHolds* call = innermost; call; call = call->_outer)
        held += call->count(object);
    return held;
}

} // namespace cocos2d::binding
