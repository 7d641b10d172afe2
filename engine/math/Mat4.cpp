/*
 * Implements a 4x4 matrix stored column-major. Constructors and set take their arguments row by
 * row. Static factories build look-at, perspective, orthographic, scale, rotation and translation
 * matrices into a destination. The in-place rotate, scale and translate calls each build such a
 * matrix and post-multiply by it. Determinant and inverse share one set of 2x2 minors. decompose
 * reads translation from column 3 and scale from the basis column lengths, then turns the
 * normalised basis into a quaternion.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <cstring>

#include "engine/math/MathBase.h"
#include "engine/math/Quaternion.h"

namespace cocos2d {

namespace {

// Also the reference for isIdentity's bytewise compare, so a -0.0f entry makes isIdentity false
// even though operator== would match IDENTITY.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Element at (row, column) of a column-major array.
inline float& at(float* m, int row, int col) {
    // Example: row 0, column 3 is m[12], the x translation.
    return m[col * 4 + row];
}
inline float at(const float* m, int row, int col) {
    return m[col * 4 + row];
}

// Returns the first three components of a column: a basis axis with its w dropped.
Vec3 column(const Mat4& mat, int col) {
    return Vec3(mat.m[col * 4], mat.m[col * 4 + 1], mat.m[col * 4 + 2]);
}

} // namespace

const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
const Mat4 Mat4::IDENTITY(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

// A default-constructed Mat4 is the identity, not zero.
Mat4::Mat4() {
    setIdentity();
}

Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
           float m33, float m34, float m41, float m42, float m43, float m44) {
    set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

Mat4::Mat4(const float* mat) {
    set(mat);
}

void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
    // The arguments are row-major and the storage is column-major, so each value is transposed on
    // the way in. For instance m14 lands in m[12].
    const float rows[16] = {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            at(m, r, c) = rows[r * 4 + c];
}

void Mat4::set(const float* mat) {
    // Copies in storage order with no transposition, unlike the 16-argument set.
    std::memcpy(m, mat, sizeof(m));
}

void Mat4::setIdentity() {
    set(kIdentity);
}

void Mat4::setZero() {
    std::memset(m, 0, sizeof(m));
}

bool Mat4::isIdentity() const {
    return std::memcmp(m, kIdentity, sizeof(m)) == 0;
}

bool Mat4::operator==(const Mat4& mat) const {
    // Exact comparison, so a NaN entry never compares equal.
    for (int i = 0; i < 16; ++i)
        if (m[i] != mat.m[i])
            return false;
    return true;
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    // z points from the target back to the eye, so the camera looks down -z. y is rebuilt from z
    // and x so all three axes are mutually perpendicular.
    Vec3 zaxis = (eye - target).getNormalized();
    Vec3 xaxis = Vec3::cross(up, zaxis).getNormalized();
    Vec3 yaxis = Vec3::cross(zaxis, xaxis).getNormalized();
    // The fourth column is minus each axis dotted with the eye, which sends the eye to the origin.
    dst->set(xaxis.x, xaxis.y, xaxis.z, -xaxis.dot(eye), yaxis.x, yaxis.y, yaxis.z, -yaxis.dot(eye), zaxis.x, zaxis.y,
             zaxis.z, -zaxis.dot(eye), 0, 0, 0, 1);
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst) {
    const float fn = 1.0f / (zFar - zNear);
    // fieldOfView is in degrees and is halved. The guard below catches a field of view of 0 or 180
    // degrees, and multiples of 180.
    const float theta = MATH_DEG_TO_RAD(fieldOfView) * 0.5f;
    // A half angle of 0 or 90 degrees has no finite projection; keep dst as it is.
    if (std::fabs(std::fmod(theta, MATH_PIOVER2)) < MATH_EPSILON)
        return;
    const float factor = 1.0f / std::tan(theta);
    dst->setZero();
    // Example: near 1, far 3 gives fn = 0.5, m[10] = -2 and m[14] = -3. Eye z = -1 gives z' = -1
    // with w = 1, and z = -3 gives 3 / 3 = 1. Near maps to -1 and far to +1. m[11] = -1 places -z
    // in w for the divide.
    dst->m[0] = (1.0f / aspectRatio) * factor;
    dst->m[5] = factor;
    dst->m[10] = -(zFar + zNear) * fn;
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFar * zNear * fn;
}

void Mat4::createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst) {
    const float halfW = width / 2.0f;
    const float halfH = height / 2.0f;
    createOrthographicOffCenter(-halfW, halfW, -halfH, halfH, zNear, zFar, dst);
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                       Mat4* dst) {
    dst->setZero();
    // Maps [left, right] to [-1, 1]. Example: left 0, right 100 gives m[0] = 0.02 and m[12] = -1,
    // so x = 100 maps to 1. Depth is negated the same way as in the perspective matrix, so eye z =
    // -near maps to -1.
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1.0f;
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) {
    createScale(scale.x, scale.y, scale.z, dst);
}

void Mat4::createScale(float x, float y, float z, Mat4* dst) {
    // Starting from the identity means only the three diagonal scale entries differ from it.
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}

void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    // The standard quaternion-to-matrix formula. q is not normalised here, and only a unit
    // quaternion gives a pure rotation.
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    const float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    const float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
    dst->set(1 - yy2 - zz2, xy2 - wz2, xz2 + wy2, 0, xy2 + wz2, 1 - xx2 - zz2, yz2 - wx2, 0, xz2 - wy2, yz2 + wx2,
             1 - xx2 - yy2, 0, 0, 0, 0, 1);
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    // The axis-angle rotation formula, with the angle in radians and c, s and t shared across the
    // terms.
    const Vec3 n = axis.getNormalized();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    dst->set(c + t * n.x * n.x, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y, 0, t * n.x * n.y + s * n.z,
             c + t * n.y * n.y, t * n.y * n.z - s * n.x, 0, t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x,
             c + t * n.z * n.z, 0, 0, 0, 0, 1);
}

void Mat4::createRotationX(float angle, Mat4* dst) {
    createRotation(Vec3::UNIT_X, angle, dst);
}

void Mat4::createRotationY(float angle, Mat4* dst) {
    createRotation(Vec3::UNIT_Y, angle, dst);
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
    createRotation(Vec3::UNIT_Z, angle, dst);
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst) {
    createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    // The translation lives in column 3, storage indices 12 to 14.
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

// Adds to all 16 entries, including the bottom row.
void Mat4::add(float scalar) {
    for (float& v : m)
        v += scalar;
}

void Mat4::add(const Mat4& mat) {
    // Passing *this as both operand and destination works because each entry is read and written
    // independently.
    add(*this, mat, this);
}

void Mat4::add(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    for (int i = 0; i < 16; ++i)
        dst->m[i] = m1.m[i] + m2.m[i];
}

void Mat4::subtract(const Mat4& mat) {
    subtract(*this, mat, this);
}

void Mat4::subtract(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    for (int i = 0; i < 16; ++i)
        dst->m[i] = m1.m[i] - m2.m[i];
}

void Mat4::multiply(float scalar) {
    for (float& v : m)
        v *= scalar;
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    // The product goes into a temporary and is copied at the end, so dst may be m1 or m2. Writing
    // in place would corrupt entries that are still to be read.
    float product[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(m1.m, r, k) * at(m2.m, k, c);
            at(product, r, c) = sum;
        }
    dst->set(product);
}

void Mat4::negate() {
    for (float& v : m)
        v = -v;
}

Mat4 Mat4::getNegated() const {
    Mat4 r(*this);
    r.negate();
    return r;
}

void Mat4::transpose() {
    // A snapshot is needed because writing element (r, c) in place would overwrite (c, r) before
    // it is read.
    const Mat4 copy(*this);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            at(m, r, c) = at(copy.m, c, r);
}

Mat4 Mat4::getTransposed() const {
    Mat4 r(*this);
    r.transpose();
    return r;
}

namespace {

// The 2x2 minors of the upper and lower halves, shared by determinant and inverse.
struct Minors {
    // The a terms are the 2x2 minors of storage elements 0 to 7 (columns 0 and 1). The b terms
    // come from elements 8 to 15 (columns 2 and 3).
    float a0, a1, a2, a3, a4, a5;
    float b0, b1, b2, b3, b4, b5;

    explicit Minors(const float* m)
        : a0(m[0] * m[5] - m[1] * m[4]), a1(m[0] * m[6] - m[2] * m[4]), a2(m[0] * m[7] - m[3] * m[4]),
          a3(m[1] * m[6] - m[2] * m[5]), a4(m[1] * m[7] - m[3] * m[5]), a5(m[2] * m[7] - m[3] * m[6]),
          b0(m[8] * m[13] - m[9] * m[12]), b1(m[8] * m[14] - m[10] * m[12]), b2(m[8] * m[15] - m[11] * m[12]),
          b3(m[9] * m[14] - m[10] * m[13]), b4(m[9] * m[15] - m[11] * m[13]), b5(m[10] * m[15] - m[11] * m[14]) {}

    // Laplace expansion that pairs each a minor with its complementary b minor and sign.
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

} // namespace

float Mat4::determinant() const {
    return Minors(m).determinant();
}

bool Mat4::inverse() {
    const Minors n(m);
    const float det = n.determinant();
    // The inverse is built in a separate buffer and written only after this test, so a singular
    // matrix returns false untouched.
    if (std::fabs(det) <= MATH_TOLERANCE)
        return false;

    // These are the adjugate entries, written in storage order. Each is divided by the determinant
    // below.
    float inv[16];
    inv[0] = m[5] * n.b5 - m[6] * n.b4 + m[7] * n.b3;
    inv[1] = -m[1] * n.b5 + m[2] * n.b4 - m[3] * n.b3;
    inv[2] = m[13] * n.a5 - m[14] * n.a4 + m[15] * n.a3;
    inv[3] = -m[9] * n.a5 + m[10] * n.a4 - m[11] * n.a3;
    inv[4] = -m[4] * n.b5 + m[6] * n.b2 - m[7] * n.b1;
    inv[5] = m[0] * n.b5 - m[2] * n.b2 + m[3] * n.b1;
    inv[6] = -m[12] * n.a5 + m[14] * n.a2 - m[15] * n.a1;
    inv[7] = m[8] * n.a5 - m[10] * n.a2 + m[11] * n.a1;
    inv[8] = m[4] * n.b4 - m[5] * n.b2 + m[7] * n.b0;
    inv[9] = -m[0] * n.b4 + m[1] * n.b2 - m[3] * n.b0;
    inv[10] = m[12] * n.a4 - m[13] * n.a2 + m[15] * n.a0;
    inv[11] = -m[8] * n.a4 + m[9] * n.a2 - m[11] * n.a0;
    inv[12] = -m[4] * n.b3 + m[5] * n.b1 - m[6] * n.b0;
    inv[13] = m[0] * n.b3 - m[1] * n.b1 + m[2] * n.b0;
    inv[14] = -m[12] * n.a3 + m[13] * n.a1 - m[14] * n.a0;
    inv[15] = m[8] * n.a3 - m[9] * n.a1 + m[10] * n.a0;
    for (int i = 0; i < 16; ++i)
        m[i] = inv[i] / det;
    return true;
}

// The result of inverse() is ignored, so a singular matrix comes back as an unchanged copy.
Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    r.inverse();
    return r;
}

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    // The translation is copied straight from column 3 and needs no other work.
    if (translation)
        translation->set(m[12], m[13], m[14]);
    if (!scale && !rotation)
        return true;

    Vec3 axes[3] = {column(*this, 0), column(*this, 1), column(*this, 2)};
    // The scale is the length of each basis column, so a sheared basis has no separate factor.
    Vec3 s(axes[0].length(), axes[1].length(), axes[2].length());
    // A mirrored basis carries its reflection in the z scale.
    if (determinant() < 0)
        s.z = -s.z;
    if (scale)
        *scale = s;
    if (!rotation)
        return true;

    const float factors[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i) {
        // On this false return, translation and scale have already been written.
        if (std::fabs(factors[i]) < MATH_TOLERANCE)
            return false;
        // Dividing each axis by its scale leaves the rotation matrix.
        axes[i] = axes[i] / factors[i];
    }
    // Rotation matrix element (row r, column c) is axes[c] component r.
    const float r00 = axes[0].x, r10 = axes[0].y, r20 = axes[0].z;
    const float r01 = axes[1].x, r11 = axes[1].y, r21 = axes[1].z;
    const float r02 = axes[2].x, r12 = axes[2].y, r22 = axes[2].z;
    const float trace = r00 + r11 + r22;
    // The four branches divide by the largest of the trace and the diagonal terms, which keeps the
    // square root away from zero. Example: the identity has trace 3, so k = 0.25, w = 1 and x = y
    // = z = 0.
    if (trace > MATH_EPSILON) {
        const float k = 0.5f / std::sqrt(trace + 1.0f);
        rotation->set((r21 - r12) * k, (r02 - r20) * k, (r10 - r01) * k, 0.25f / k);
    } else if (r00 > r11 && r00 > r22) {
        const float k = 0.5f / std::sqrt(1.0f + r00 - r11 - r22);
        rotation->set(0.25f / k, (r01 + r10) * k, (r02 + r20) * k, (r21 - r12) * k);
    } else if (r11 > r22) {
        const float k = 0.5f / std::sqrt(1.0f + r11 - r00 - r22);
        rotation->set((r01 + r10) * k, 0.25f / k, (r12 + r21) * k, (r02 - r20) * k);
    } else {
        const float k = 0.5f / std::sqrt(1.0f + r22 - r00 - r11);
        rotation->set((r02 + r20) * k, (r12 + r21) * k, 0.25f / k, (r10 - r01) * k);
    }
    // Normalising removes rounding drift from the extraction.
    rotation->normalize();
    return true;
}

// decompose's result is dropped. With no rotation requested it always returns true.
void Mat4::getScale(Vec3* scale) const {
    decompose(scale, nullptr, nullptr);
}

bool Mat4::getRotation(Quaternion* rotation) const {
    return decompose(nullptr, rotation, nullptr);
}

void Mat4::getTranslation(Vec3* translation) const {
    decompose(nullptr, nullptr, translation);
}

// The direction vectors are raw basis columns, so they carry any scale and are not normalised.
// Forward is -z, matching createLookAt.
void Mat4::getUpVector(Vec3* dst) const {
    *dst = column(*this, 1);
}
void Mat4::getDownVector(Vec3* dst) const {
    *dst = -column(*this, 1);
}
void Mat4::getLeftVector(Vec3* dst) const {
    *dst = -column(*this, 0);
}
void Mat4::getRightVector(Vec3* dst) const {
    *dst = column(*this, 0);
}
void Mat4::getForwardVector(Vec3* dst) const {
    *dst = -column(*this, 2);
}
void Mat4::getBackVector(Vec3* dst) const {
    *dst = column(*this, 2);
}

void Mat4::rotate(const Quaternion& q) {
    Mat4 r;
    createRotation(q, &r);
    multiply(r);
}

void Mat4::rotate(const Vec3& axis, float angle) {
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(r);
}

void Mat4::rotateX(float angle) {
    rotate(Vec3::UNIT_X, angle);
}
void Mat4::rotateY(float angle) {
    rotate(Vec3::UNIT_Y, angle);
}
void Mat4::rotateZ(float angle) {
    rotate(Vec3::UNIT_Z, angle);
}

void Mat4::scale(float value) {
    scale(value, value, value);
}

void Mat4::scale(float x, float y, float z) {
    // createScale resets s to the identity first, so the default construction does no extra work.
    Mat4 s;
    createScale(x, y, z, &s);
    multiply(s);
}

void Mat4::scale(const Vec3& s) {
    scale(s.x, s.y, s.z);
}

// Post-multiplying means the offset is applied in local space. Example: after scale(2),
// translate(1, 0, 0) moves points by 2 in x.
void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(t);
}

void Mat4::translate(const Vec3& t) {
    translate(t.x, t.y, t.z);
}

void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    // w weights the translation column. Example: (1, 2, 3) under a translation of 10 in x gives
    // (11, 2, 3) with w = 1 and (1, 2, 3) with w = 0. No fourth row is computed and no divide is
    // done. All arguments are evaluated before set writes, so dst may be the input vector.
    dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12], x * m[1] + y * m[5] + z * m[9] + w * m[13],
             x * m[2] + y * m[6] + z * m[10] + w * m[14]);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    // All four rows are computed and nothing is divided by w. The arguments are evaluated before
    // set, so dst may alias v, as the one-argument overload relies on.
    dst->set(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
             v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
}

} // namespace cocos2d
