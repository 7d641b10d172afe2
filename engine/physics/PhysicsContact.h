#pragma once

#include <functional>

#include "engine/base/ScriptIdentity.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/physics/PhysicsContactData.h"

struct cpArbiter;

namespace cocos2d {

class PhysicsShape;
class PhysicsWorld;

// What a pre-solve handler may change about the touch about to be solved. It lives for the
// handler's call only; a script's value of it is released after.
class PhysicsContactPreSolve {
public:
    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}
    float getRestitution() const;
    float getFriction() const;
    void setRestitution(float restitution);
    void setFriction(float friction);
    ScriptIdentity& scriptIdentity() { return _scriptIdentity.get(); }

private:
    cpArbiter* _arbiter;
    LazyScriptIdentity _scriptIdentity;
};

// What a post-solve handler may read about the touch just solved; for the handler's call only.
class PhysicsContactPostSolve {
public:
    explicit PhysicsContactPostSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}
    float getRestitution() const;
    float getFriction() const;
    ScriptIdentity& scriptIdentity() { return _scriptIdentity.get(); }

private:
    cpArbiter* _arbiter;
    LazyScriptIdentity _scriptIdentity;
};

// Two shapes touching, from the step where they begin to the one where they separate. The world
// sends it to the contact listeners once per phase, as a custom event of EVENT_NAME.
class PhysicsContact : public EventCustom {
public:
    enum class EventCode { NONE, BEGIN, PRESOLVE, POSTSOLVE, SEPARATE };
    static const char* const EVENT_NAME;

    // Null once the contact has ended.
    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    const PhysicsContactData* getContactData() const { return &_contactData; }
    EventCode getEventCode() const { return _eventCode; }

private:
    friend class PhysicsWorld;
    friend class EventListenerPhysicsContact;
    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : EventCustom(EVENT_NAME), _shapeA(a), _shapeB(b) {}
    void readArbiter(cpArbiter* arbiter);

    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    PhysicsContactData _contactData;
    EventCode _eventCode = EventCode::NONE;
    // The listeners' answer to begin and pre-solve: false if any of them said false.
    bool _result = true;
    PhysicsContactPreSolve* _preSolve = nullptr;
    const PhysicsContactPostSolve* _postSolve = nullptr;
};

// Hears the contacts of every physics world through the callbacks that are set.
class EventListenerPhysicsContact : public EventListenerCustom {
public:
    static EventListenerPhysicsContact* create();

    std::function<bool(PhysicsContact& contact)> onContactBegin;
    std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& solve)> onContactPreSolve;
    std::function<void(PhysicsContact& contact, const PhysicsContactPostSolve& solve)> onContactPostSolve;
    std::function<void(PhysicsContact& contact)> onContactSeparate;

    bool checkAvailable() override;
    EventListenerPhysicsContact* clone() override;

protected:
    bool init();
    void onEvent(PhysicsContact& contact);
};

} // namespace cocos2d
