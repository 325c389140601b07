#include "models/geometry.h"

#include <algorithm>

namespace models {

float ShadeFor(Vector3 normal) {
    const Vector3 light = Normalize({-0.35f, 1.0f, -0.5f});
    float d = Dot(Normalize(normal), light);
    return std::clamp(0.55f + 0.45f * d, 0.3f, 1.0f);
}

namespace {
// clang-format off
constexpr Colour kPalette[kPaletteColours] = {
    {0.80f, 0.82f, 0.88f}, {0.45f, 0.47f, 0.52f}, {0.95f, 0.78f, 0.30f}, {0.45f, 0.28f, 0.15f},
    {0.90f, 0.20f, 0.15f}, {1.00f, 0.55f, 0.15f}, {1.00f, 0.95f, 0.30f}, {0.55f, 0.90f, 1.00f},
    {1.00f, 1.00f, 1.00f}, {0.30f, 0.80f, 0.30f}, {0.15f, 0.45f, 0.20f}, {0.25f, 0.40f, 0.95f},
    {0.60f, 0.30f, 0.85f}, {1.00f, 0.55f, 0.75f}, {0.18f, 0.18f, 0.22f}, {0.95f, 0.90f, 0.75f},
};
// clang-format on
constexpr float kShadeLevels[kPaletteShades] = {1.0f, 0.82f, 0.65f, 0.48f};
}  // namespace

Colour PaletteColour(int swatch, int shade) {
    return Scale(kPalette[swatch % kPaletteColours], kShadeLevels[shade % kPaletteShades]);
}

Vector2 PaletteUv(int swatch, int shade) {
    int index = (swatch % kPaletteColours) * kPaletteShades + shade % kPaletteShades;
    return {(static_cast<float>(index % 8) + 0.5f) / 8.0f,
            (static_cast<float>(index / 8) + 0.5f) / 8.0f};
}

int PaletteShade(Vector3 normal) {
    float s = ShadeFor(normal);
    if (s > 0.9f) return 0;
    if (s > 0.72f) return 1;
    if (s > 0.55f) return 2;
    return 3;
}

uint32_t MeshBuilder::MaterialFor(const Paint& paint, Vector3 normal) {
    if (paint.swatch >= 0) {
        Paint white{{1, 1, 1}, kTexPalette, paint.alpha, false};
        return MaterialFor(white, normal);
    }
    // Shades are rounded to a few steps so that a mesh keeps few materials.
    float shade = paint.shaded ? std::round(ShadeFor(normal) * 16.0f) / 16.0f : 1.0f;
    Colour c = Scale(paint.colour, shade);
    c = {std::round(c.r * 64.0f) / 64.0f, std::round(c.g * 64.0f) / 64.0f,
         std::round(c.b * 64.0f) / 64.0f};
    auto key = std::make_tuple(c.r, c.g, c.b, paint.alpha, paint.texture);
    auto found = materials_.find(key);
    if (found != materials_.end()) return found->second;
    xfile::Material m;
    m.faceColor = {c.r, c.g, c.b, paint.alpha};
    m.emissive = {c.r, c.g, c.b};
    m.textureFile = paint.texture;
    auto index = static_cast<uint32_t>(mesh_.materials.size());
    mesh_.materials.push_back(m);
    materials_.emplace(key, index);
    return index;
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, const Paint& paint, Vector2 ta,
                           Vector2 tb, Vector2 tc) {
    Vector3 normal = Normalize(Cross(b - a, c - a));
    auto base = static_cast<uint32_t>(mesh_.vertices.size());
    mesh_.vertices.insert(mesh_.vertices.end(), {a, b, c});
    mesh_.faces.push_back({base, base + 1, base + 2});
    auto n = static_cast<uint32_t>(mesh_.normals.size());
    mesh_.normals.push_back(normal);
    mesh_.normalFaces.push_back({n, n, n});
    if (paint.swatch >= 0) {
        Vector2 uv = PaletteUv(paint.swatch, paint.shaded ? PaletteShade(normal) : 0);
        ta = tb = tc = uv;
    }
    mesh_.textureCoords.insert(mesh_.textureCoords.end(), {ta, tb, tc});
    mesh_.faceMaterials.push_back(MaterialFor(paint, normal));
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Paint& paint) {
    Triangle(a, b, c, paint, {0, 0}, {0, 1}, {1, 1});
    Triangle(a, c, d, paint, {0, 0}, {1, 1}, {1, 0});
}

void MeshBuilder::QuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 towards,
                             const Paint& paint) {
    if (Dot(Cross(b - a, c - a), towards) >= 0)
        Quad(a, b, c, d, paint);
    else
        Quad(d, c, b, a, paint);
}

void MeshBuilder::TriangleFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 towards,
                                 const Paint& paint) {
    if (Dot(Cross(b - a, c - a), towards) >= 0)
        Triangle(a, b, c, paint, {0.5f, 0}, {0, 1}, {1, 1});
    else
        Triangle(a, c, b, paint, {0.5f, 0}, {1, 1}, {0, 1});
}

void MeshBuilder::Box(Vector3 lo, Vector3 hi, const Paint& paint, bool bottom) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    Quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, paint);  // top
    Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, paint);  // -z
    Quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, paint);  // +z
    Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, paint);  // -x
    Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, paint);  // +x
    if (bottom) Quad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, paint);
}

xfile::Matrix4 Translation(Vector3 t) {
    xfile::Matrix4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

xfile::Matrix4 RotationTranslation(const float q[4], Vector3 t) {
    const float w = q[0], x = q[1], y = q[2], z = q[3];
    // The matrix for row vectors that rotates as the quaternion does (v' = v M).
    xfile::Matrix4 m;
    m.m[0] = 1 - 2 * (y * y + z * z);
    m.m[1] = 2 * (x * y + w * z);
    m.m[2] = 2 * (x * z - w * y);
    m.m[4] = 2 * (x * y - w * z);
    m.m[5] = 1 - 2 * (x * x + z * z);
    m.m[6] = 2 * (y * z + w * x);
    m.m[8] = 2 * (x * z + w * y);
    m.m[9] = 2 * (y * z - w * x);
    m.m[10] = 1 - 2 * (x * x + y * y);
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

}  // namespace models
