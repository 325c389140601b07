#pragma once
// Solid shapes built on the mesh builder: lofts along an axis, gems, balls, flat stars.
#include <vector>

#include "models/geometry.h"

namespace models {

// A cross-section of a loft: at distance t along the axis, an ellipse of radii rx (along the
// side vector) and ry (along axis x side). A ring of zero radii is a point.
struct Ring {
    float t, rx, ry;
};

// A solid swept along `axis` from `origin`: outward faces between consecutive rings, and caps
// at the ends that are not points. `phase` turns the sections (in turns of the full circle).
void Loft(MeshBuilder& mb, Vector3 origin, Vector3 axis, Vector3 side,
          const std::vector<Ring>& rings, int sides, const Paint& paint, float phase = 0);

// Along +y through `centre`.
void Gem(MeshBuilder& mb, Vector3 centre, float radius, float up, float down, int sides,
         const Paint& paint);
void Ball(MeshBuilder& mb, Vector3 centre, float rx, float ry, float rz, int sides,
          const Paint& paint);
// A limb from a to b: a tapering loft of `sides` sides.
void Limb(MeshBuilder& mb, Vector3 a, Vector3 b, float ra, float rb, const Paint& paint,
          int sides = 6);
// A five-pointed star with thickness, in the plane through `centre` normal to `normal`.
void Star(MeshBuilder& mb, Vector3 centre, Vector3 normal, Vector3 up, float outer, float inner,
          float thickness, const Paint& paint);
// A flat polygon facing `normal` (vertices in order round it), one-sided.
void Flat(MeshBuilder& mb, const std::vector<Vector3>& points, Vector3 normal, const Paint& paint);

}  // namespace models
