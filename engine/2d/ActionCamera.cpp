/*
 * Camera actions that show their target from an eye looking at a centre. Each setter of eye,
 * centre or up reapplies the look-at view to the target at once, and does nothing while no target
 * is set. OrbitCamera computes an eye on a sphere about the centre each update; its init calls
 * update(0) before any target exists, so the eye is placed without touching a node, and
 * startWithTarget then applies it.
 */
#include "engine/2d/ActionCamera.h"

#include <cmath>
#include <new>

#include "engine/2d/Node.h"
#include "engine/math/Mat4.h"
#include "engine/math/MathBase.h"

namespace cocos2d {

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The eye may have been set before there was a target; this applies it now.
    applyView();
}

void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    applyView();
}

void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    applyView();
}

void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    applyView();
}

void ActionCamera::applyView() {
    if (!_target)
        return;
    Mat4 view;
    Mat4::createLookAt(_eye, _center, _up, &view);
    _target->setAdditionalTransform(view);
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    OrbitCamera* action = new (std::nothrow) OrbitCamera();
    if (action && action->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX)) {
        action->autorelease();
        return action;
    }
    // delete on a null pointer does nothing, so a failed allocation also ends here and returns
    // null.
    delete action;
    return nullptr;
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    // Places the eye at the start angles before the action has a target; applyView returns early
    // then.
    update(0.0f);
    return ActionInterval::initWithDuration(duration);
}

// A zero distance or a point on the z axis has no defined angle: both are taken as zero there,
// never as the NaN that dividing by the zero length would give.
void OrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth) const {
    const Vec3 offset = _eye - _center;
    const float length = offset.length();
    if (radius)
        *radius = length;
    if (zenith)
        *zenith = length > 0.0f ? std::acos(clampf(offset.z / length, -1.0f, 1.0f)) : 0.0f;
    if (azimuth)
        *azimuth = std::atan2(offset.y, offset.x);
}

void OrbitCamera::update(float time) {
    // Radius and angles move linearly with time: angleZ 0 with deltaAngleZ 90 gives a zenith of 45
    // degrees at time 0.5.
    const float r = _radius + _deltaRadius * time;
    const float zenith = MATH_DEG_TO_RAD(_angleZ + _deltaAngleZ * time);
    const float azimuth = MATH_DEG_TO_RAD(_angleX + _deltaAngleX * time);
    // A unit vector from zenith and azimuth scaled by r: zenith 90 and azimuth 0 put the eye r
    // along x from the centre.
    setEye(_center +
           Vec3(std::sin(zenith) * std::cos(azimuth), std::sin(zenith) * std::sin(azimuth), std::cos(zenith)) * r);
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const {
    // The reverse starts where this one ends and runs each delta backward: radius 10 with delta 5
    // becomes radius 15 with delta -5.
    return create(_duration, _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ, -_deltaAngleZ,
                  _angleX + _deltaAngleX, -_deltaAngleX);
}

} // namespace cocos2d
