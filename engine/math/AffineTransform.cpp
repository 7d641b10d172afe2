/*
 * Builds, applies, composes and inverts 2D affine transforms, and converts them to and from
 * 16-float column-major 4x4 arrays. Points take the translation, sizes do not. Rectangles are
 * mapped by transforming all four corners and taking their bounding box, so a rotated rectangle
 * comes back larger than its input. The composing helpers apply the new step first and the given
 * transform after it.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mat4.h"

namespace cocos2d {

const AffineTransform AffineTransform::IDENTITY = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 __CCPointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
    // Example: a = d = 2, tx = 3 maps point (1, 1) to (5, 2).
    return Vec2(t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty);
}

Size __CCSizeApplyAffineTransform(const Size& size, const AffineTransform& t) {
    // A size is a difference of two points, so tx and ty drop out.
    return Size(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

AffineTransform AffineTransformMakeIdentity() {
    return AffineTransform::IDENTITY;
}

namespace {

// Bounding box of four corner points.
Rect boundsOf(const Vec2 (&p)[4]) {
    const float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    const float maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    const float maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

template <typename Apply>
Rect transformCorners(const Rect& rect, Apply apply) {
    // All four corners are needed: under a rotation or a mirror any of them can become the minimum
    // or the maximum on either axis.
    const Vec2 corners[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                             apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    return boundsOf(corners);
}

} // namespace

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    return transformCorners(rect, [&t](const Vec2& p) { return PointApplyAffineTransform(p, t); });
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform) {
    return transformCorners(rect, [&transform](const Vec2& p) { return PointApplyTransform(p, transform); });
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform) {
    // transformPoint uses w = 1, so the translation applies. The fourth row is not computed and no
    // perspective divide happens.
    Vec3 v(point.x, point.y, 0.0f);
    transform.transformPoint(&v);
    return Vec2(v.x, v.y);
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    // The offset is pushed through t's linear part, so it moves in t's local space. Example: t
    // scales by 2, translate(1, 0) gives tx = 2.
    return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Angle in radians. The result is t multiplied by the rotation, so the rotation acts on points
    // before t.
    return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    // The new linear part is t2's matrix times t1's, and t1's offset is run through t2 and then
    // t2's offset is added.
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    // Compares exactly, with no tolerance.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    // A singular transform has no inverse; hand it back rather than infinities.
    if (det == 0.0f)
        return t;
    const float k = 1.0f / det;
    // Example: x' = 2x + 4 gives det = 4 and k = 0.25, so a = 0.5 and tx = 0.25 * (0 - 2 * 4) =
    // -2, which is x = 0.5x' - 2.
    return {k * t.d, -k * t.b, -k * t.c, k * t.a, k * (t.c * t.ty - t.d * t.tx), k * (t.b * t.tx - t.a * t.ty)};
}

Mat4 TransformConcat(const Mat4& t1, const Mat4& t2) {
    // Under Mat4's convention t2 acts first here, which is the reverse of AffineTransformConcat.
    return t1 * t2;
}

void CGAffineToGL(const AffineTransform& t, float* m) {
    // Column-major layout: the linear part fills the top-left 2x2 block, tx and ty go to indices
    // 12 and 13, and z passes through unchanged.
    const float values[16] = {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, 0, 1};
    std::copy(values, values + 16, m);
}

// Only the six 2D entries are read. Any z, perspective or bottom-row values in m are lost.
void GLToCGAffine(const float* m, AffineTransform* t) {
    *t = {m[0], m[1], m[4], m[5], m[12], m[13]};
}

} // namespace cocos2d
