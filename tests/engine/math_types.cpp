/*
 * Tests the engine math types. For Mat4 it checks storage layout, the order in which composed
 * operations apply, inversion of singular and non-singular matrices, multiplication into one of
 * its own operands, and decomposition. For Quaternion it checks agreement with the rotation matrix
 * about the same axis. For Rect it checks edge-inclusive containment, touching intersections and
 * union with negative sizes. It also checks that AffineTransform agrees with its 4x4 form, that
 * colour conversions scale and saturate, and the Vec2 helpers. The small helpers turn mutating
 * calls into values, so each check is one comparison.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathTypes.h"

using namespace cocos2d;

namespace {

// kPi is in float precision, so angles built from it carry float rounding. That is why rotation
// checks use tolerances rather than exact equality.
constexpr float kPi = 3.14159265358979f;

// Compares all 16 stored elements. The failure message names the case and the storage index, which
// is column-major.
void expectNear(const Mat4& actual, const Mat4& expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << what << " element " << i;
}

Vec3 transformed(const Mat4& m, const Vec3& p) {
    Vec3 out;
    m.transformPoint(p, &out);
    return out;
}

// Starts from a default Mat4, which the first test shows is the identity. Then it applies the
// lambda, so a case table can hold the result of mutating calls.
Mat4 composed(const std::function<void(Mat4&)>& build) {
    Mat4 m;
    build(m);
    return m;
}

} // namespace

// The constructor takes arguments row by row but stores them column by column. Argument 2 (row 1,
// column 2) lands in m[4], argument 5 (row 2, column 1) lands in m[1], and argument 4 (row 1,
// column 4, the x translation) lands in m[12].
TEST(Mat4, StorageIsColumnMajorWithTranslationInTheLastColumn) {
    const Mat4 rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(rows.m[1], 5);
    EXPECT_EQ(rows.m[4], 2);
    EXPECT_EQ(rows.m[12], 4);

    Mat4 t;
    Mat4::createTranslation(5, 6, 7, &t);
    EXPECT_EQ(t.m[12], 5);
    EXPECT_EQ(t.m[13], 6);
    EXPECT_EQ(t.m[14], 7);
    EXPECT_TRUE(Mat4().isIdentity());
    EXPECT_EQ(Mat4(), Mat4::IDENTITY);
}

// translate then scale gives M = T * S, so a point is scaled first. (1,1,1) becomes (2,2,2), then
// moves by (1,2,3) to (3,4,5).
TEST(Mat4, ComposedOperationsApplyTheLastOneFirst) {
    Mat4 m;
    m.translate(1, 2, 3);
    m.scale(2);
    const Vec3 p = transformed(m, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_FLOAT_EQ(p.z, 5);

    Mat4 r;
    // A positive quarter turn about z takes the x axis onto the y axis.
    Mat4::createRotationZ(kPi / 2, &r);
    const Vec3 q = transformed(r, Vec3(1, 0, 0));
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);

    // Vectors ignore the translation, points do not.
    Vec3 v(1, 0, 0);
    // transformVector drops the translation. (1,0,0) is only scaled by 2, to (2,0,0).
    m.transformVector(&v);
    EXPECT_FLOAT_EQ(v.x, 2);
    EXPECT_FLOAT_EQ(v.y, 0);
}

// Each case must give the identity when multiplied by its inverse on either side. Inverting twice
// must return the original to within 1e-3, which is looser because the rounding of two inversions
// adds up. The perspective case and the last case have bottom rows other than (0,0,0,1), so they
// exercise the general path and not just affine inversion.
TEST(Mat4, InverseRoundTrips) {
    Mat4 perspective;
    Mat4::createPerspective(60, 4.0f / 3.0f, 0.5f, 100, &perspective);
    Mat4 lookAt;
    Mat4::createLookAt(Vec3(3, 4, 5), Vec3(0, 1, 0), Vec3(0, 1, 0), &lookAt);
    const std::vector<std::pair<std::string, Mat4>> cases = {
        {"translation", composed([](Mat4& m) { m.translate(10, -20, 30); })},
        {"rotation about a skew axis", composed([](Mat4& m) { m.rotate(Vec3(1, 2, 3), 0.7f); })},
        {"non-uniform scale", composed([](Mat4& m) { m.scale(2, 0.5f, -4); })},
        {"scale, rotate, translate", composed([](Mat4& m) {
             m.translate(4, 5, 6);
             m.rotateY(1.1f);
             m.scale(3, 2, 1);
         })},
        {"perspective", perspective},
        {"look-at", lookAt},
        {"general", Mat4(2, 0, 1, 3, 1, 3, 0, -1, 0, 1, 4, 2, 0.5f, 0, 0, 1)},
    };
    for (const auto& [name, m] : cases) {
        const Mat4 inv = m.getInversed();
        expectNear(m * inv, Mat4::IDENTITY, 1e-4f, name + " M*inv");
        expectNear(inv * m, Mat4::IDENTITY, 1e-4f, name + " inv*M");
        expectNear(inv.getInversed(), m, 1e-3f, name + " double inverse");
    }
}

// A zero y scale makes the determinant 0. inverse must then return false and leave the matrix
// exactly as it was, and getInversed of ZERO returns ZERO.
TEST(Mat4, SingularMatrixIsNotInvertedAndStaysAsItWas) {
    Mat4 flat;
    Mat4::createScale(1, 0, 1, &flat);
    Mat4 copy = flat;
    EXPECT_FALSE(copy.inverse());
    EXPECT_EQ(copy, flat);
    EXPECT_EQ(Mat4::ZERO.getInversed(), Mat4::ZERO);
}

// Only the top-left 2x2 blocks differ from the identity. [[1,2],[0,1]] times [[1,0],[3,1]] gives
// [[1+2*3, 2],[3,1]] = [[7,2],[3,1]].
TEST(Mat4, MultiplyMatchesHandComputedProductAndMayAliasItsOperands) {
    const Mat4 a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const Mat4 b(1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Rows: a*b = [[7, 2], [3, 1]].
    const Mat4 expected(7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(a * b, expected);
    Mat4 aliased = a;
    // The output is also the first operand, so multiply must not overwrite elements it still needs
    // to read.
    Mat4::multiply(aliased, b, &aliased);
    EXPECT_EQ(aliased, expected);
}

// M = T * R * S, so its last column is T's column, (7,8,9,1). That is why translation is compared
// exactly, while scale and rotation get tolerances.
TEST(Mat4, DecomposeRecoversScaleRotationAndTranslation) {
    const Quaternion rotation(Vec3(0, 1, 1), 0.9f);
    Mat4 m;
    m.translate(7, 8, 9);
    m.rotate(rotation);
    m.scale(2, 3, 4);

    Vec3 scale, translation;
    Quaternion q;
    ASSERT_TRUE(m.decompose(&scale, &q, &translation));
    EXPECT_NEAR(scale.x, 2, 1e-5);
    EXPECT_NEAR(scale.y, 3, 1e-5);
    EXPECT_NEAR(scale.z, 4, 1e-5);
    EXPECT_EQ(translation, Vec3(7, 8, 9));
    // q and -q are the same rotation.
    const float sign = q.w * rotation.w < 0 ? -1.0f : 1.0f;
    // The sign is chosen from the product of the two w parts, which brings q into the same half as
    // rotation before comparing components.
    EXPECT_NEAR(q.x * sign, rotation.x, 1e-5);
    EXPECT_NEAR(q.y * sign, rotation.y, 1e-5);
    EXPECT_NEAR(q.z * sign, rotation.z, 1e-5);
    EXPECT_NEAR(q.w * sign, rotation.w, 1e-5);

    Mat4 flat;
    Mat4::createScale(0, 1, 1, &flat);
    // A zero x scale leaves a column with no direction, so getRotation has to report failure.
    EXPECT_FALSE(flat.getRotation(&q));
}

// The axis (1,-2,0.5) is not of unit length. The quaternion and the matrix must still agree, and
// toAxisAngle must return the normalised axis with the angle 1.3.
TEST(Quaternion, RotatesVectorsLikeTheMatrixOfTheSameRotation) {
    const Vec3 axis(1, -2, 0.5f);
    const Quaternion q(axis, 1.3f);
    Mat4 fromQuaternion, fromAxis;
    Mat4::createRotation(q, &fromQuaternion);
    Mat4::createRotation(axis, 1.3f, &fromAxis);
    expectNear(fromQuaternion, fromAxis, 1e-5f, "rotation");

    const Vec3 v(0.3f, 4, -2);
    const Vec3 byQuaternion = q * v;
    const Vec3 byMatrix = transformed(fromAxis, v);
    EXPECT_NEAR(byQuaternion.distance(byMatrix), 0, 1e-5);

    Vec3 outAxis;
    EXPECT_NEAR(q.toAxisAngle(&outAxis), 1.3f, 1e-5);
    EXPECT_NEAR(outAxis.distance(axis.getNormalized()), 0, 1e-5);

    Quaternion half;
    // Halfway from no rotation to a quarter turn about z must give an eighth turn, kPi / 4.
    Quaternion::slerp(Quaternion::identity(), Quaternion(Vec3::UNIT_Z, kPi / 2), 0.5f, &half);
    Vec3 halfAxis;
    EXPECT_NEAR(half.toAxisAngle(&halfAxis), kPi / 4, 1e-5);
    const Quaternion turn(Vec3::UNIT_Z, 0.4f);
    // The inverse times the rotation must be the identity quaternion, with w 1 and z 0.
    const Quaternion none = turn.getInversed() * turn;
    EXPECT_NEAR(none.w, 1, 1e-6);
    EXPECT_NEAR(none.z, 0, 1e-6);
}

// Rect(10, 20, 30, 40) spans x 10 to 40 and y 20 to 60. All four corners and the edge midpoints
// count as inside. The nextafter values are the nearest floats just outside an edge, so the
// boundary is checked one step on each side.
TEST(Rect, EdgesBelongToTheRectangle) {
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 point;
        bool inside;
    };
    const float justOutRight = std::nextafter(40.0f, 100.0f);
    const float justOutBottom = std::nextafter(20.0f, 0.0f);
    const Case cases[] = {
        {{10, 20}, true},
        {{40, 60}, true},
        {{10, 60}, true},
        {{40, 20}, true},
        {{25, 40}, true},
        {{25, 20}, true},
        {{justOutRight, 40}, false},
        {{25, justOutBottom}, false},
        {{9.99f, 40}, false},
        {{25, 60.01f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;

    // A zero-size rectangle still contains its own origin.
    EXPECT_TRUE(Rect(5, 5, 0, 0).containsPoint(Vec2(5, 5)));
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60);
}

TEST(Rect, TouchingRectanglesIntersectAndUnionCoversNegativeSizes) {
    const Rect r(0, 0, 10, 10);
    // Sharing only the corner (10,10), or only the edge x 0 with a rectangle from -5 to 0, counts
    // as intersecting. One float step of gap does not.
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(-5, 3, 5, 1)));
    EXPECT_FALSE(r.intersectsRect(Rect(std::nextafter(10.0f, 20.0f), 0, 5, 5)));
    // The nearest edge, x 10, is exactly 3 from the centre (13,5), so a radius of 3 touches it.
    EXPECT_TRUE(r.intersectsCircle(Vec2(13, 5), 3));
    // The nearest point is the corner (10,10), at sqrt(18), about 4.24, from (13,13). That is
    // beyond the radius of 4.
    EXPECT_FALSE(r.intersectsCircle(Vec2(13, 13), 4));

    // Rect(20, 5, -5, 10) spans x 15 to 20 and y 5 to 15. Its union with the rectangle from 0 to
    // 10 spans x 0 to 20 and y 0 to 15.
    EXPECT_EQ(r.unionWithRect(Rect(20, 5, -5, 10)), Rect(0, 0, 20, 15));
    EXPECT_TRUE(Rect(1, 2, 3, 4).equals(Rect(1, 2, 3, 4)));
    EXPECT_FALSE(Rect::ZERO.equals(Rect(0, 0, 0, 0.001f)));
}

TEST(AffineTransform, AgreesWithTheMatrixFormAndInverts) {
    AffineTransform t = AffineTransformMakeIdentity();
    t = AffineTransformTranslate(t, 5, -3);
    t = AffineTransformRotate(t, 0.6f);
    t = AffineTransformScale(t, 2, 0.5f);
    const AffineTransform u = AffineTransformMake(1, 0.2f, -0.3f, 1, 4, 4);

    float mt[16], mu[16];
    CGAffineToGL(t, mt);
    CGAffineToGL(u, mu);
    const Vec2 p(3, 7);
    // Concatenating t then u must agree with TransformConcat when the matrices are given in the
    // opposite order, u first.
    const Vec2 viaAffine = PointApplyAffineTransform(p, AffineTransformConcat(t, u));
    const Vec2 viaMatrix = PointApplyTransform(p, TransformConcat(Mat4(mu), Mat4(mt)));
    EXPECT_NEAR(viaAffine.distance(viaMatrix), 0, 1e-4);

    const Vec2 back = PointApplyAffineTransform(PointApplyAffineTransform(p, t), AffineTransformInvert(t));
    EXPECT_NEAR(back.distance(p), 0, 1e-4);

    AffineTransform roundTrip;
    GLToCGAffine(mt, &roundTrip);
    EXPECT_TRUE(AffineTransformEqualToTransform(roundTrip, t));

    const AffineTransform singular = AffineTransformMake(1, 2, 2, 4, 1, 1);
    // 1*4 - 2*2 is 0, so this transform cannot be inverted. Invert must then return its input
    // unchanged.
    EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformInvert(singular), singular));
}

// A quarter turn maps (x,y) to (-y,x). The corners span x 1 to 4 and y 2 to 6, so they land on x
// -6 to -2 and y 1 to 4. That gives origin (-6,1) and size (4,3).
TEST(AffineTransform, RectGetsTheBoundingBoxOfItsTransformedCorners) {
    const AffineTransform quarterTurn = AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2);
    const Rect box = RectApplyAffineTransform(Rect(1, 2, 3, 4), quarterTurn);
    EXPECT_NEAR(box.origin.x, -6, 1e-5);
    EXPECT_NEAR(box.origin.y, 1, 1e-5);
    EXPECT_NEAR(box.size.width, 4, 1e-5);
    EXPECT_NEAR(box.size.height, 3, 1e-5);
}

TEST(Color, ConversionsScaleAndSaturate) {
    const Color4F f(Color3B(255, 0, 51));
    EXPECT_FLOAT_EQ(f.r, 1);
    // Byte channels are divided by 255, so 51 becomes 0.2.
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_FLOAT_EQ(f.a, 1);
    // Float channels are clamped to 0..1 before scaling. 2 gives 255, -1 gives 0, and 0.5 gives
    // 127.5, which is stored as 127.
    EXPECT_EQ(Color4B(Color4F(2, -1, 0.5f, 1)), Color4B(255, 0, 127, 255));
    EXPECT_EQ(Color4B(Color3B::ORANGE), Color4B(255, 127, 0, 255));
    EXPECT_TRUE(Color3B::WHITE == Color4B::WHITE);
    // A 3-byte colour compares equal to a 4-byte colour only when the alpha is 255.
    EXPECT_TRUE(Color3B::WHITE != Color4B(255, 255, 255, 0));
    EXPECT_TRUE(Color4F::RED == Color3B::RED);
}

TEST(Vec2, GeometryHelpers) {
    Vec2 zero;
    // Normalising the zero vector must leave it at zero rather than dividing by its zero length.
    zero.normalize();
    EXPECT_EQ(zero, Vec2::ZERO);
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(3, 4).getNormalized().x, 0.6f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 0).cross(Vec2(0, 1)), 1);
    // The angle is signed. Turning from +x to -y is -kPi / 2.
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, -1)), -kPi / 2, 1e-6);
    // The two-point constructor gives the second point minus the first: (4-1, 6-2) = (3,4).
    EXPECT_EQ(Vec2(Vec2(1, 2), Vec2(4, 6)), Vec2(3, 4));
    // Relative to the pivot (1,1), the point (2,1) is (1,0). A quarter turn makes that (0,1), and
    // adding the pivot back gives (1,2).
    const Vec2 turned = Vec2(2, 1).rotateByAngle(Vec2(1, 1), kPi / 2);
    EXPECT_NEAR(turned.x, 1, 1e-6);
    EXPECT_NEAR(turned.y, 2, 1e-6);
    EXPECT_EQ(Size(Vec2(3, 4)), Size(3, 4));
}
