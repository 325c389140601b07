#pragma once
// The vector vocabulary (xfile/vector_math.h) and the mesh builder every model of the default set
// is made with.
//
// Faces are triangles with their own three vertices each, so that every face carries its own
// normal, texture coordinates and material. A face is front-facing when its vertices run
// clockwise as seen from the front; its normal is (b - a) x (c - a), which in the left-handed
// world points to the viewer of a clockwise face.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "xfile/vector_math.h"
#include "xfile/xfile.h"

namespace models {

using xfile::Vector2;
using xfile::Vector3;

using xfile::Cross;
using xfile::Dot;
using xfile::Length;
using xfile::Normalize;
// The older spelling, kept until the walk check's last use moves to Normalize.
inline Vector3 Normalise(Vector3 a) {
    return Normalize(a);
}

struct Colour {
    float r = 1, g = 1, b = 1;
};

inline Colour Scale(Colour c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}
inline Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The look of a face: a base colour, shaded by the face's direction when `shaded` is set (the
// game has no lights, so the shading is baked into the emissive colour), an optional texture and
// an alpha below 1 for blended faces.
struct Paint {
    Paint(Colour c = {}, std::string tex = "", float a = 1, bool shade = true)
        : colour(c), texture(std::move(tex)), alpha(a), shaded(shade) {}
    Colour colour;
    std::string texture;
    float alpha = 1;
    bool shaded = true;
    // A swatch of the palette texture in place of the colour: the face's material is then plain
    // white, as the pickups restore it, and the colour comes from the texture.
    int swatch = -1;
};

// The palette texture: 16 colours in 4 shades, 8 x 8 swatches of 8 x 8 pixels.
inline constexpr const char* kTexPalette = "obj/tex/palette.bmp";
constexpr int kPaletteColours = 16;
constexpr int kPaletteShades = 4;
Colour PaletteColour(int swatch, int shade);
// The texture coordinate at the centre of a swatch.
Vector2 PaletteUv(int swatch, int shade);
int PaletteShade(Vector3 normal);

// How bright a face of this normal looks under the fixed light of the default set: from above and
// a little from the front left.
float ShadeFor(Vector3 normal);

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "") { mesh_.name = std::move(name); }

    // Clockwise as seen from the front. Texture coordinates per corner.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Paint& paint, Vector2 ta = {0, 0},
                  Vector2 tb = {0, 1}, Vector2 tc = {1, 1});
    // a, b, c, d clockwise as seen from the front; two triangles (a, b, c) and (a, c, d). The
    // texture runs u from a to d and v from a to b.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Paint& paint);
    // The quad a, b, c, d (in order round it) wound so that its normal points along `towards`.
    void QuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 towards,
                    const Paint& paint);
    void TriangleFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 towards, const Paint& paint);
    // An axis-aligned box with outward faces; `bottom` adds the face underneath.
    void Box(Vector3 min, Vector3 max, const Paint& paint, bool bottom = false);

    size_t FaceCount() const { return mesh_.faces.size(); }
    const xfile::Mesh& Mesh() const { return mesh_; }
    xfile::Mesh Take() { return std::move(mesh_); }

private:
    uint32_t MaterialFor(const Paint& paint, Vector3 normal);

    xfile::Mesh mesh_;
    std::map<std::tuple<float, float, float, float, std::string>, uint32_t> materials_;
};

// Row-major matrices for row vectors, as the model files store them.
xfile::Matrix4 Translation(Vector3 t);
// Rotation as a unit quaternion (w, x, y, z) and translation.
xfile::Matrix4 RotationTranslation(const float q[4], Vector3 t);

}  // namespace models
