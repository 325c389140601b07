/*
 * Builds, combines and inverts the affine matrices that place frames, and blends the quaternions
 * of rotations. Points are row vectors: the matrix rows are the images of the axes, and a product
 * applies its left factor first. An axis and angle become a quaternion and then a matrix, so both
 * forms of rotation share one sign convention.
 */
#include "d3drm/rm_math.h"

namespace rm {

Quat Slerp(Quat a, Quat b, float t) {
    float cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // A quaternion and its negative are the same rotation, so flipping b changes the path and not
    // the end pose.
    if (cosine < 0) {  // the shorter way round
        b = {-b.w, -b.x, -b.y, -b.z};
        cosine = -cosine;
    }
    float wa = 1 - t;
    float wb = t;
    // Close to 1 the sine nears zero and the division would lose precision, so the linear weights
    // stay and the normalization below restores unit length.
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quat q{wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (length > 1e-12f) q = {q.w / length, q.x / length, q.y / length, q.z / length};
    return q;
}

Affine Affine::Scale(float sx, float sy, float sz) {
    Affine a;
    a.m[0][0] = sx;
    a.m[1][1] = sy;
    a.m[2][2] = sz;
    return a;
}

// Expects a unit quaternion. With w = z = 0.7071, a quarter turn about z, row 0 becomes (0, 1, 0):
// x turns to y.
Affine Affine::FromQuat(Quat q) {
    Affine a;
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    a.m[0][0] = 1 - 2 * (y * y + z * z);
    a.m[0][1] = 2 * (x * y + w * z);
    a.m[0][2] = 2 * (x * z - w * y);
    a.m[1][0] = 2 * (x * y - w * z);
    a.m[1][1] = 1 - 2 * (x * x + z * z);
    a.m[1][2] = 2 * (y * z + w * x);
    a.m[2][0] = 2 * (x * z + w * y);
    a.m[2][1] = 2 * (y * z - w * x);
    a.m[2][2] = 1 - 2 * (x * x + y * y);
    return a;
}

Affine Affine::Rotation(Vec3 axis, float angle) {
    const Vec3 a = Normalize(axis);
    // An axis without a usable length gives the identity.
    if (Length(a) == 0) return Affine{};
    const float s = std::sin(angle / 2);
    return FromQuat({std::cos(angle / 2), a.x * s, a.y * s, a.z * s});
}

Affine Affine::Translation(Vec3 t) {
    Affine a;
    a.t = t;
    return a;
}

Affine Affine::FromRows(Vec3 x, Vec3 y, Vec3 z, Vec3 origin) {
    Affine a;
    a.SetRow(0, x);
    a.SetRow(1, y);
    a.SetRow(2, z);
    a.t = origin;
    return a;
}

// Reads rows of four floats with the translation in elements 12 to 14; the fourth column is
// ignored.
Affine Affine::FromMatrix16(const float* m16) {
    Affine a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[r][c] = m16[r * 4 + c];
    a.t = {m16[12], m16[13], m16[14]};
    return a;
}

Affine Affine::Inverse() const {
    const float(&a)[3][3] = m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    Affine inv;
    // Small scales land in the other branch too: 1e-7 on each axis has determinant 1e-21, yet its
    // rows still invert to 1e7.
    if (std::fabs(det) > 1e-20f) {
        const float k = 1.0f / det;
        inv.m[0][0] = c00 * k;
        inv.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
        inv.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
        inv.m[1][0] = c01 * k;
        inv.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
        inv.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
        inv.m[2][0] = c02 * k;
        inv.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
        inv.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
    } else {
        // Singular (a zero scale): invert each axis on its own; a zero axis maps to zero.
        for (int r = 0; r < 3; ++r) {
            // Each row becomes a column divided by its squared length, exact while the rows are
            // perpendicular: scale (2, 0, 2) gives (0.5, 0, 0.5).
            const Vec3 row = Row(r);
            const float lengthSquared = Dot(row, row);
            for (int c = 0; c < 3; ++c)
                inv.m[c][r] = lengthSquared > 1e-20f ? a[r][c] / lengthSquared : 0.0f;
        }
    }
    // Needs the finished axes above: the old origin, taken through them and negated, makes the
    // inverse send t back to zero.
    inv.t = inv.TransformVector(t) * -1.0f;
    return inv;
}

Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        r.SetRow(i, b.TransformVector(a.Row(i)));
    r.t = b.TransformPoint(a.t);
    return r;
}

}  // namespace rm
