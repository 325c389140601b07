#pragma once
// Vectors, quaternions and affine matrices of the scene graph. Row vectors: v' = v * M; the
// matrix rows are the images of the x, y and z axes, then the translation.
#include <cmath>
#include <cstring>

#include "xfile/vector_math.h"

namespace rm {

// The model file's vector type and its operations, under the scene graph's name.
using Vec3 = xfile::Vector3;
using xfile::Cross;
using xfile::Dot;
using xfile::Length;
using xfile::Normalize;

// w + (x, y, z); a rotation by angle t about unit axis a is (cos t/2, a sin t/2).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};

Quat Slerp(Quat a, Quat b, float t);

struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    static Affine Scale(float sx, float sy, float sz);
    // Positive angles carry +z toward +x about +y (left-handed).
    static Affine Rotation(Vec3 axis, float angle);
    static Affine FromQuat(Quat q);
    static Affine Translation(Vec3 t);
    // Rows x, y, z as given, and the origin.
    static Affine FromRows(Vec3 x, Vec3 y, Vec3 z, Vec3 origin);
    // From 16 floats, row-major for row vectors (the last column is ignored).
    static Affine FromMatrix16(const float* m16);

    Vec3 Row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void SetRow(int i, Vec3 v) {
        m[i][0] = v.x;
        m[i][1] = v.y;
        m[i][2] = v.z;
    }
    Vec3 TransformPoint(Vec3 v) const { return TransformVector(v) + t; }
    Vec3 TransformVector(Vec3 v) const {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
    // Every bit as Affine{} has it.
    bool IsIdentity() const;
    // The inverse; a singular matrix (a zero scale) gives its pseudo-inverse on the zero axes: 0.
    Affine Inverse() const;
};

// Affine{}.TransformPoint(v) without its products: x * 1 + y * 0 + z * 0 + 0 is x + 0 while the
// three are finite, the sums of zeros only turning -0 into +0.
inline Vec3 IdentityPoint(Vec3 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
        return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
    return Affine{}.TransformPoint(v);
}

inline bool Affine::IsIdentity() const {
    static const Affine kIdentity{};
    return std::memcmp(this, &kIdentity, sizeof(Affine)) == 0;
}

// a then b: v * (a * b) = (v * a) * b.
Affine operator*(const Affine& a, const Affine& b);

}  // namespace rm
