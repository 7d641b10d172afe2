#pragma once

#include "engine/2d/Node.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// A view into the scene: a projection and an eye that looks at a target. Its node position is
// the eye's x and y; the eye's z is kept beside it.
class Camera : public Node {
public:
    // fieldOfView in degrees.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float width, float height, float nearPlane, float farPlane);

    void setPosition3D(const Vec3& eye) override;
    Vec3 getPosition3D() const { return _eye; }
    void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);

    const Mat4& getProjectionMatrix() const { return _projection; }
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const;

    // Screen point (x, y in pixels from the top left of the window, z the depth from 0 at the
    // near plane to 1 at the far plane) to world space, in a viewport of the Director's window size.
    Vec3 unproject(const Vec3& src) const;
    // The same in a viewport of the given size; nothing is written for a null src or dst.
    void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;

protected:
    Camera() = default;

private:
    Mat4 _projection;
    Vec3 _eye{0.0f, 0.0f, 0.0f};
    Vec3 _target{0.0f, 0.0f, -1.0f};
    Vec3 _up = Vec3::UNIT_Y;
};

} // namespace cocos2d
