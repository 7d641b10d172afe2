/*
 * Builds cameras as autoreleased nodes from a perspective or orthographic projection. It combines
 * that stored projection with a look-at view built from the eye, target and up vectors. unproject
 * runs the product backwards to turn screen points into world points, and setPosition3D keeps the
 * node's 2D position in step with the eye.
 */
#include "engine/2d/Camera.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/math/Vec4.h"

namespace cocos2d {

namespace {

// Passes null through, so a failed nothrow allocation reaches the caller as nullptr.
Camera* autoreleased(Camera* camera) {
    if (camera)
        camera->autorelease();
    return camera;
}

} // namespace

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    Camera* camera = new (std::nothrow) Camera();
    if (camera)
        Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &camera->_projection);
    return autoreleased(camera);
}

Camera* Camera::createOrthographic(float width, float height, float nearPlane, float farPlane) {
    Camera* camera = new (std::nothrow) Camera();
    if (camera)
        Mat4::createOrthographicOffCenter(0.0f, width, 0.0f, height, nearPlane, farPlane, &camera->_projection);
    return autoreleased(camera);
}

void Camera::setPosition3D(const Vec3& eye) {
    _eye = eye;
    setPosition(Vec2(eye.x, eye.y));
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    _target = target;
    _up = up;
}

Mat4 Camera::getViewMatrix() const {
    Mat4 view;
    Mat4::createLookAt(_eye, _target, _up, &view);
    return view;
}

Mat4 Camera::getViewProjectionMatrix() const {
    return _projection * getViewMatrix();
}

Vec3 Camera::unproject(const Vec3& src) const {
    Vec3 dst;
    unproject(Director::getInstance()->getWinSize(), &src, &dst);
    return dst;
}

// Screen to normalised device coordinates (y turned to point up), then back through the inverse
// view-projection; the perspective divide undoes the projection's w.
void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (!src || !dst)
        return;
    // With an 800 by 600 viewport, src (400, 300, 0) becomes (0, 0, -1), the screen centre on the
    // near plane; src y 0 becomes +1 at the top.
    Vec4 point(2.0f * src->x / viewport.width - 1.0f, 1.0f - 2.0f * src->y / viewport.height, 2.0f * src->z - 1.0f,
               1.0f);
    getViewProjectionMatrix().getInversed().transformVector(&point);
    if (point.w != 0.0f)
        point.scale(1.0f / point.w);
    dst->set(point.x, point.y, point.z);
}

} // namespace cocos2d
