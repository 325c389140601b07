#pragma once
// The vector vocabulary shared by the scene graph (d3drm) and the model generator: sums,
// differences, scaling, dot and cross products, length and the unit vector of the model file's
// own vector type.
#include <cmath>

#include "xfile/xfile.h"

namespace xfile {

inline Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 a) {
    return std::sqrt(Dot(a, a));
}
// The unit vector along `a`, or `fallback` when `a` has no usable length.
inline Vector3 Normalize(Vector3 a, Vector3 fallback = {0, 0, 0}) {
    const float length = Length(a);
    if (!(length > 1e-12f) || !std::isfinite(length)) return fallback;
    return a * (1.0f / length);
}

}  // namespace xfile
