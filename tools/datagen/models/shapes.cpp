/*
 * Turns simple solids into triangles and quads for a MeshBuilder. Loft does the general work: it
 * steps through rings along an axis, joins neighbouring rings with faces and closes the two ends.
 * Gem, Ball and Limb only choose the rings, axis and side vector for it, while Star and Flat build
 * their triangles directly. Every face is handed over with a direction to face, and the builder is
 * the only state that passes from one call to the next.
 */
#include "models/shapes.h"

#include <cmath>

namespace models {
namespace {
constexpr float kTwoPi = 6.2831853f;
}

void Loft(MeshBuilder& mb, Vector3 origin, Vector3 axis, Vector3 side,
          const std::vector<Ring>& rings, int sides, const Paint& paint, float phase) {
    axis = Normalize(axis);
    // Taking off the part of side that lies along axis makes the two perpendicular, so a rough
    // side vector will do. One parallel to axis leaves a zero vector, which gives no direction.
    side = Normalize(side - axis * Dot(side, axis));
    Vector3 other = Cross(axis, side);
    auto point = [&](const Ring& r, int k) {
        // phase is added after the division, so it counts full turns whatever the number of sides:
        // 0.25 is always 90 degrees.
        float a = kTwoPi * (static_cast<float>(k) / static_cast<float>(sides) + phase);
        return origin + axis * r.t + side * (r.rx * std::cos(a)) + other * (r.ry * std::sin(a));
    };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring &r0 = rings[i], &r1 = rings[i + 1];
        Vector3 centre = origin + axis * ((r0.t + r1.t) * 0.5f);
        for (int k = 0; k < sides; ++k) {
            Vector3 a = point(r0, k), b = point(r0, k + 1), c = point(r1, k + 1), d = point(r1, k);
            Vector3 mid = (a + b + c + d) * 0.25f;
            Vector3 out = mid - centre;
            out = out - axis * Dot(out, axis);
            // The test for zero is exact. All points of a zero ring coincide, so a quad there
            // would have an edge of no length; a triangle takes its place.
            bool point0 = r0.rx == 0 && r0.ry == 0, point1 = r1.rx == 0 && r1.ry == 0;
            if (point0 && point1) continue;
            if (point0)
                mb.TriangleFacing(a, c, d, out, paint);
            else if (point1)
                mb.TriangleFacing(a, b, c, out, paint);
            else
                mb.QuadFacing(a, b, c, d, out, paint);
        }
    }
    auto cap = [&](const Ring& r, Vector3 facing) {
        if (r.rx == 0 && r.ry == 0) return;
        Vector3 centre = origin + axis * r.t;
        for (int k = 0; k < sides; ++k)
            mb.TriangleFacing(centre, point(r, k), point(r, k + 1), facing, paint);
    };
    if (!rings.empty()) {
        cap(rings.front(), axis * -1.0f);
        cap(rings.back(), axis);
    }
}

void Gem(MeshBuilder& mb, Vector3 centre, float radius, float up, float down, int sides,
         const Paint& paint) {
    Loft(mb, centre, {0, 1, 0}, {1, 0, 0}, {{-down, 0, 0}, {0, radius, radius}, {up, 0, 0}}, sides,
         paint);
}

void Ball(MeshBuilder& mb, Vector3 centre, float rx, float ry, float rz, int sides,
          const Paint& paint) {
    std::vector<Ring> rings;
    const int bands = 4;
    for (int i = 0; i <= bands; ++i) {
        float a = 3.14159265f * (static_cast<float>(i) / bands - 0.5f);
        float c = std::cos(a);
        // The rounded cosine at the poles is tiny but not exactly zero. Without this Loft would
        // not see a point there and would add a minute cap.
        if (i == 0 || i == bands) c = 0;
        rings.push_back({ry * std::sin(a), rx * c, rz * c});
    }
    Loft(mb, centre, {0, 1, 0}, {1, 0, 0}, rings, sides, paint);
}

void Limb(MeshBuilder& mb, Vector3 a, Vector3 b, float ra, float rb, const Paint& paint,
          int sides) {
    Vector3 axis = b - a;
    float length = Length(axis);
    if (length <= 0) return;
    Vector3 unit = axis * (1.0f / length);
    // Any vector not parallel to the limb serves as side. World up does until the limb comes
    // within about 26 degrees of vertical, then +x takes over.
    Vector3 side = std::fabs(unit.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    Loft(mb, a, unit, side, {{0, ra, ra}, {length, rb, rb}}, sides, paint, 0.5f / sides);
}

void Star(MeshBuilder& mb, Vector3 centre, Vector3 normal, Vector3 up, float outer, float inner,
          float thickness, const Paint& paint) {
    normal = Normalize(normal);
    up = Normalize(up - normal * Dot(up, normal));
    Vector3 right = Cross(up, normal);
    Vector3 front = centre + normal * (thickness * 0.5f),
            back = centre - normal * (thickness * 0.5f);
    std::vector<Vector3> rim;
    for (int k = 0; k < 10; ++k) {
        float a = kTwoPi * static_cast<float>(k) / 10.0f;
        // Tips and notches alternate every 36 degrees, starting with a tip at k = 0 that points
        // along up.
        float r = k % 2 == 0 ? outer : inner;
        rim.push_back(centre + up * (r * std::cos(a)) + right * (r * std::sin(a)));
    }
    for (int k = 0; k < 10; ++k) {
        Vector3 a = rim[static_cast<size_t>(k)], b = rim[static_cast<size_t>((k + 1) % 10)];
        Vector3 out = (a + b) * 0.5f - centre;
        // Both faces share the same rim, so the star is thickest at its centre and thins to
        // nothing at the edge.
        mb.TriangleFacing(front, a, b, normal + out, paint);
        mb.TriangleFacing(back, a, b, normal * -1.0f + out, paint);
    }
}

void Flat(MeshBuilder& mb, const std::vector<Vector3>& points, Vector3 normal, const Paint& paint) {
    // A fan from the first point, so the outline should be convex. Writing i + 1 on the left keeps
    // an empty list from wrapping the unsigned size; fewer than three points add nothing.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        mb.TriangleFacing(points[0], points[i], points[i + 1], normal, paint);
}

}  // namespace models
