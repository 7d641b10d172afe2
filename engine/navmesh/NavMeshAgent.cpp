/*
 * Moves an agent in a straight line at maxSpeed toward a destination, one scheduler update per
 * frame, and calls a callback on arrival. move starts the updates, and stop or arrival ends them.
 */
#include "engine/navmesh/NavMeshAgent.h"

#include <cmath>
#include <new>

#include "engine/base/Autoreleased.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace cocos2d {

namespace {

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

NavMeshAgent* NavMeshAgent::create(const NavMeshAgentParam& param) {
    return autoreleased(new (std::nothrow) NavMeshAgent(), [&](NavMeshAgent* agent) {
        agent->_param = param;
        return true;
    });
}

// Unschedules before destruction so the scheduler stops updating this agent.
NavMeshAgent::~NavMeshAgent() {
    stop();
}

void NavMeshAgent::move(const Vec3& destination, const MoveCallback& callback) {
    // Non-finite targets and speeds that are not positive are ignored, and any current move
    // continues.
    if (!finite(destination) || !std::isfinite(_param.maxSpeed) || _param.maxSpeed <= 0)
        return;
    _destination = destination;
    _callback = callback;
    _totalTimeAfterMove = 0;
    // Scheduling only when idle avoids registering twice; a move while already moving just
    // retargets and drops the old callback uncalled.
    if (!_moving)
        Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    _moving = true;
}

void NavMeshAgent::stop() {
    if (!_moving)
        return;
    _moving = false;
    _callback = nullptr;
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void NavMeshAgent::update(float delta) {
    if (!_moving)
        return;
    _totalTimeAfterMove += delta;
    const Vec3 toGo = _destination - _position;
    const float distance = toGo.length();
    const float step = _param.maxSpeed * delta;
    if (distance > step) {
        // With distance 10, speed 4 and delta 0.5, the step is 2, so the agent covers a fifth of
        // toGo.
        _position += toGo * (step / distance);
        return;
    }
    _position = _destination;
    // The callback may release the agent or start another move.
    MoveCallback arrived = std::move(_callback);
    const float total = _totalTimeAfterMove;
    retain();
    stop();
    if (arrived)
        arrived(this, total);
    release();
}

} // namespace cocos2d
