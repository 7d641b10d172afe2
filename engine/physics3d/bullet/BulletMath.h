#pragma once

// Engine math to Bullet's and back. Both matrix layouts are column major (OpenGL's order). A Mat4
// is only read or written into here: its constructors are the program's, not the module's.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

inline btVector3 toBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline Vec3 fromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}

inline btTransform toBullet(const Mat4& m) {
    btTransform transform;
    transform.setFromOpenGLMatrix(m.m);
    return transform;
}

inline void fromBullet(const btTransform& transform, Mat4* m) {
    transform.getOpenGLMatrix(m->m);
}

} // namespace cocos2d
