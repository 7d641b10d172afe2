#pragma once

#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace cocos2d {

class Quaternion;

// 4x4 matrix stored column-major as OpenGL expects: m[12], m[13], m[14] hold the translation.
// The default is the identity. Column vectors: p' = M * p.
class Mat4 {
public:
    float m[16];

    Mat4();
    // Elements given row by row (mRC = row R, column C); stored column-major.
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
         float m33, float m34, float m41, float m42, float m43, float m44);
    // 16 floats in storage (column-major) order.
    explicit Mat4(const float* mat);

    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                            Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float x, float y, float z, Mat4* dst);
    static void createRotation(const Quaternion& q, Mat4* dst);
    // angle in radians about the given axis (normalised here).
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);

    void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
             float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    void set(const float* mat);
    void set(const Mat4& mat) { *this = mat; }
    void setIdentity();
    void setZero();
    bool isIdentity() const;

    void add(float scalar);
    void add(const Mat4& mat);
    static void add(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void subtract(const Mat4& mat);
    static void subtract(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void multiply(float scalar);
    void multiply(const Mat4& mat) { multiply(*this, mat, this); }
    // dst = m1 * m2 (m2 applied first); dst may alias either operand.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void negate();
    Mat4 getNegated() const;
    void transpose();
    Mat4 getTransposed() const;

    float determinant() const;
    // False and unchanged when the matrix is singular.
    bool inverse();
    // The inverse, or the matrix itself when singular.
    Mat4 getInversed() const;

    // Splits an affine matrix into scale, rotation and translation; any output may be null.
    // False when the matrix has a zero scale (rotation not defined).
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getScale(Vec3* scale) const;
    bool getRotation(Quaternion* rotation) const;
    void getTranslation(Vec3* translation) const;
    void getUpVector(Vec3* dst) const;
    void getDownVector(Vec3* dst) const;
    void getLeftVector(Vec3* dst) const;
    void getRightVector(Vec3* dst) const;
    void getForwardVector(Vec3* dst) const;
    void getBackVector(Vec3* dst) const;

    // Post-multiplies: the new transform is applied before the existing one.
    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angle);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void scale(float value);
    void scale(float x, float y, float z);
    void scale(const Vec3& s);
    void translate(float x, float y, float z);
    void translate(const Vec3& t);

    // Points take the translation (w = 1); vectors do not (w = 0).
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const {
        transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
    }
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;

    Mat4 operator+(const Mat4& mat) const {
        Mat4 r;
        add(*this, mat, &r);
        return r;
    }
    Mat4 operator-(const Mat4& mat) const {
        Mat4 r;
        subtract(*this, mat, &r);
        return r;
    }
    Mat4 operator-() const { return getNegated(); }
    Mat4 operator*(const Mat4& mat) const {
        Mat4 r;
        multiply(*this, mat, &r);
        return r;
    }
    Mat4& operator+=(const Mat4& mat) {
        add(mat);
        return *this;
    }
    Mat4& operator-=(const Mat4& mat) {
        subtract(mat);
        return *this;
    }
    Mat4& operator*=(const Mat4& mat) {
        multiply(mat);
        return *this;
    }
    bool operator==(const Mat4& mat) const;
    bool operator!=(const Mat4& mat) const { return !(*this == mat); }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;
};

inline Vec3 operator*(const Mat4& m, const Vec3& v) {
    Vec3 r;
    m.transformVector(v, &r);
    return r;
}
inline Vec4 operator*(const Mat4& m, const Vec4& v) {
    Vec4 r;
    m.transformVector(v, &r);
    return r;
}

} // namespace cocos2d
