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
    if (_first)
        let_go(_first, unwinding);
}

bool CallHolds::holds(const Ref* object) const {
    return object == _first || std::find(_more.begin(), _more.end(), object) != _more.end();
}

void CallHolds::hold(Ref* object) {
    CallHolds* call = innermost;
    if (!object || !call || call->holds(object))
        return;
    // Room first and the retain next (it raises for an object already being destroyed): either
    // failing leaves nothing held.
    if (call->_first)
        call->_more.reserve(call->_more.size() + 1);
    object->retain();
    if (call->_first)
        call->_more.push_back(object);
    else
        call->_first = object;
}

unsigned int CallHolds::heldOn(const Ref* object) {
    unsigned int held = 0;
    for (const CallHolds* call = innermost; call; call = call->_outer)
        held += call->holds(object) ? 1u : 0u;
    return held;
}

} // namespace cocos2d::binding
