/*
 * Carries Chipmunk contacts to engine listeners. The world fills a PhysicsContact, sets its event
 * code and, for the solve phases, a PreSolve or PostSolve view of the arbiter, then dispatches it
 * as a custom event. Each EventListenerPhysicsContact routes the event to the callback for that
 * phase. Begin and pre-solve callbacks can only clear _result, so when several listeners hear the
 * same contact, a single false decides the outcome.
 */
#include "engine/physics/PhysicsContact.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsChipmunk.h"

namespace cocos2d {

using namespace physics_chipmunk;

const char* const PhysicsContact::EVENT_NAME = "PhysicsContactEvent";

float PhysicsContactPreSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

float PhysicsContactPreSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

void PhysicsContactPreSolve::setRestitution(float restitution) {
    // Non-finite values are dropped without a log, so the arbiter keeps its previous coefficient.
    if (std::isfinite(restitution))
        cpArbiterSetRestitution(_arbiter, restitution);
}

void PhysicsContactPreSolve::setFriction(float friction) {
    if (std::isfinite(friction))
        cpArbiterSetFriction(_arbiter, friction);
}

float PhysicsContactPostSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

float PhysicsContactPostSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

void PhysicsContact::readArbiter(cpArbiter* arbiter) {
    const cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
    // Clamps the count to the four slots in PhysicsContactData.
    _contactData.count = std::min(set.count, PhysicsContactData::POINT_MAX);
    for (int i = 0; i < _contactData.count; ++i)
        _contactData.points[i] = toVec2(set.points[i].pointA);
    _contactData.normal = toVec2(set.normal);
}

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return autoreleasedIfInitialised(new (std::nothrow) EventListenerPhysicsContact(),
                                     [](EventListenerPhysicsContact* listener) { return listener->init(); });
}

bool EventListenerPhysicsContact::init() {
    return EventListenerCustom::init(PhysicsContact::EVENT_NAME,
                                     [this](EventCustom* event) { onEvent(*static_cast<PhysicsContact*>(event)); });
}

bool EventListenerPhysicsContact::checkAvailable() {
    // A listener with none of the four callbacks set is not available.
    return EventListenerCustom::checkAvailable() &&
           (onContactBegin || onContactPreSolve || onContactPostSolve || onContactSeparate);
}

EventListenerPhysicsContact* EventListenerPhysicsContact::clone() {
    // Copies only the callbacks; null when create fails.
    EventListenerPhysicsContact* copy = create();
    if (copy) {
        copy->onContactBegin = onContactBegin;
        copy->onContactPreSolve = onContactPreSolve;
        copy->onContactPostSolve = onContactPostSolve;
        copy->onContactSeparate = onContactSeparate;
    }
    return copy;
}

void EventListenerPhysicsContact::onEvent(PhysicsContact& contact) {
    switch (contact.getEventCode()) {
    case PhysicsContact::EventCode::BEGIN:
        // Only clears the result, never sets it back to true, so a later listener that answers
        // true cannot undo an earlier false.
        if (onContactBegin && !onContactBegin(contact))
            contact._result = false;
        break;
    case PhysicsContact::EventCode::PRESOLVE:
        // Skipped when no pre-solve view is attached to the contact.
        if (onContactPreSolve && contact._preSolve && !onContactPreSolve(contact, *contact._preSolve))
            contact._result = false;
        break;
    case PhysicsContact::EventCode::POSTSOLVE:
        if (onContactPostSolve && contact._postSolve)
            onContactPostSolve(contact, *contact._postSolve);
        break;
    case PhysicsContact::EventCode::SEPARATE:
        if (onContactSeparate)
            onContactSeparate(contact);
        break;
    default:
        break;
    }
}

} // namespace cocos2d
