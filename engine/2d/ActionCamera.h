#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// An action that moves an eye around a centre; while it runs, the target is seen from that eye
// (its additional transform is the eye's look-at view).
class ActionCamera : public ActionInterval {
public:
    void startWithTarget(Node* target) override;

    void setEye(const Vec3& eye);
    void setCenter(const Vec3& center);
    void setUp(const Vec3& up);
    const Vec3& getEye() const { return _eye; }
    const Vec3& getCenter() const { return _center; }
    const Vec3& getUp() const { return _up; }

protected:
    void applyView();

    Vec3 _eye{0.0f, 0.0f, 1.0f};
    Vec3 _center = Vec3::ZERO;
    Vec3 _up = Vec3::UNIT_Y;
};

// Orbits the eye around the centre on a sphere: over the duration the radius, the zenith angle
// (from the z axis) and the azimuth (in the x-y plane from the x axis) go from their start
// values by their deltas. Angles in degrees.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);

    // The eye's spherical coordinates about the centre: distance, zenith and azimuth in radians.
    // A null output is skipped.
    void sphericalRadius(float* radius, float* zenith, float* azimuth) const;

    void update(float time) override;
    OrbitCamera* clone() const override;
    OrbitCamera* reverse() const override;

protected:
    OrbitCamera() = default;
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

private:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
};

} // namespace cocos2d
