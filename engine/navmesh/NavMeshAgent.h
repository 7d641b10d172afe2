#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/navmesh/NavMeshAgentParam.h"

namespace cocos2d {

// An agent on a navigation mesh. The stand-in has no mesh: the agent walks straight to its
// destination at its maximum speed, one step per scheduler update, and calls its move callback
// once on arrival with the time the move took.
class NavMeshAgent : public Ref {
public:
    using MoveCallback = std::function<void(NavMeshAgent*, float)>;

    static NavMeshAgent* create(const NavMeshAgentParam& param);

    ~NavMeshAgent() override;

    // Replaces a move in progress (whose callback is then never called). A destination that is
    // not finite, or a speed that is not positive, leaves the agent where it is.
    void move(const Vec3& destination, const MoveCallback& callback = nullptr);
    void stop();
    bool isMoving() const { return _moving; }

    const Vec3& getPosition() const { return _position; }
    void setPosition(const Vec3& position) { _position = position; }
    float getMaxSpeed() const { return _param.maxSpeed; }
    void setMaxSpeed(float maxSpeed) { _param.maxSpeed = maxSpeed; }
    const NavMeshAgentParam& getParam() const { return _param; }

    void update(float delta);

private:
    NavMeshAgent() = default;

    NavMeshAgentParam _param;
    Vec3 _position;
    Vec3 _destination;
    MoveCallback _callback;
    float _totalTimeAfterMove = 0;
    bool _moving = false;
};

} // namespace cocos2d
