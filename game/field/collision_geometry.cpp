#include "field/collision_geometry.h"

#include <cmath>

namespace {

// The barycentric test with (x0, z0) as origin; false in `computed` when the triangle gives no
// division from this corner.
bool InsideFromCorner(float x0, float z0, float x1, float z1, float x2, float z2, float px,
                      float pz, bool* computed) {
    const float d = (z1 - z0) * (x2 - x0) - (z2 - z0) * (x1 - x0);
    const float dx = x2 - x0;
    *computed = d != 0.0f && dx != 0.0f;
    if (!*computed) return false;
    const float u = ((pz - z0) * (x2 - x0) - (px - x0) * (z2 - z0)) / d;
    const float v = ((px - x0) - (x1 - x0) * u) / dx;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f;
}

}  // namespace

FaceClass ClassifyFace(const D3DVECTOR& normal) {
    if (normal.y > 0.5f) return kFaceFloor;
    if (normal.y >= -0.5f) return kFaceWall;
    return kFaceIgnored;
}

void SubtractVectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
}

void CrossVectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
}

bool IsPointInTriangle3D(const D3DVECTOR& p, const D3DVECTOR& v0, const D3DVECTOR& v1,
                         const D3DVECTOR& v2, const D3DVECTOR& referenceNormal) {
    const D3DVECTOR* corners[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i) {
        const D3DVECTOR* from = corners[i];
        const D3DVECTOR* to = corners[(i + 1) % 3];
        D3DVECTOR edge, toPoint, cross;
        SubtractVectors(&edge, to, from);
        SubtractVectors(&toPoint, &p, to);
        CrossVectors(&cross, &edge, &toPoint);
        const float side =
            cross.x * referenceNormal.x + cross.y * referenceNormal.y + cross.z * referenceNormal.z;
        if (side < 0.0f) return false;
    }
    return true;
}

bool IsPointInTriangleXZ(float x0, float z0, float x1, float z1, float x2, float z2, float px,
                         float pz) {
    bool computed = false;
    bool inside = InsideFromCorner(x0, z0, x1, z1, x2, z2, px, pz, &computed);
    if (computed) return inside;
    inside = InsideFromCorner(x1, z1, x2, z2, x0, z0, px, pz, &computed);
    if (computed) return inside;
    inside = InsideFromCorner(x2, z2, x0, z0, x1, z1, px, pz, &computed);
    return computed && inside;
}

bool PushOutOfWall(D3DVECTOR* pos, const D3DVECTOR& prevPos, float radius, float testLift,
                   const CollisionTriangle& wall) {
    const D3DVECTOR p = *pos;
    const D3DVECTOR& v0 = wall.vertices[0];
    const float nLength = std::sqrt(wall.normal.x * wall.normal.x + wall.normal.y * wall.normal.y +
                                    wall.normal.z * wall.normal.z);
    // A face of no area has no normal, so no front to push out to.
    if (!(nLength > 0.0f)) return false;
    const D3DVECTOR n = {wall.normal.x / nLength, wall.normal.y / nLength, wall.normal.z / nLength};

    D3DVECTOR motion;
    SubtractVectors(&motion, &p, &prevPos);
    const float mLength =
        std::sqrt(motion.x * motion.x + motion.y * motion.y + motion.z * motion.z);
    // Without motion there is no direction to compare: no wall is skipped by this test.
    if (mLength > 0.0f) {
        const float mx = motion.x / mLength;
        const float mz = motion.z / mLength;
        if (mx * n.x + mz * n.z >= 0.0f) return false;
    }

    const D3DVECTOR h = {n.x, 0.0f, n.z};
    const float hSquared = h.x * h.x + h.z * h.z;
    const float hLength = std::sqrt(hSquared);
    if (!(hLength > 0.0f)) return false;
    const float d = h.x * (p.x - v0.x) + h.z * (p.z - v0.z);
    if (std::fabs(d) / hLength >= radius) return false;

    const float along = d / hSquared;
    const D3DVECTOR foot = {p.x - along * h.x, p.y, p.z - along * h.z};
    const D3DVECTOR centre = {foot.x, p.y + testLift, foot.z};
    if (!IsPointInTriangle3D(centre, wall.vertices[0], wall.vertices[1], wall.vertices[2], h))
        return false;
    pos->x = foot.x + radius * h.x / hLength;
    pos->y = foot.y;
    pos->z = foot.z + radius * h.z / hLength;
    return true;
}

bool FloorHeightAt(const CollisionTriangle& floor, float x, float z, float* height) {
    const D3DVECTOR* v = floor.vertices;
    if (!IsPointInTriangleXZ(v[0].x, v[0].z, v[1].x, v[1].z, v[2].x, v[2].z, x, z)) return false;
    const D3DVECTOR& n = floor.normal;
    *height = v[0].y + (n.x * (v[0].x - x) + n.z * (v[0].z - z)) / n.y;
    return true;
}
