#pragma once
// The model file format: text DirectX files, version 0302 ("xof 0302txt 0032"). The Retained Mode
// stand-in loads meshes and animation sets from them; the data generator writes them.
//
// Conventions every model of the game follows (the renderer and the game's logic rely on them):
// - Left-handed axes, y up, the ground is the x-z plane; one unit is one game unit.
// - A character or object model faces its local -z ("forward d" is a move to (0, 0, -d)).
//   A camera frame looks along its own +z with +y up.
// - A positive rotation angle about +y carries +z toward +x.
// - Faces are front-facing when their vertices run clockwise as seen by the viewer; back faces of
//   meshes are culled. A face of n >= 3 vertices becomes the n - 2 triangle faces (0, i, i + 1),
//   i = 1 .. n - 2, of the loaded mesh, so faces must be flat and convex. Faces keep file order
//   (the game's collision walks them in that order and reads vertices 0, 1, 2 of each face); a
//   face's normal is the unit normal of its vertices 0, 1, 2 on their clockwise side, so a floor
//   runs clockwise seen from above.
// - Texture coordinates: u to the right, v downward; (0, 0) is the top-left corner of the picture.
// - A face's material gives its colour: face colour alpha (blended below 1), emissive colour
//   (the lit colour: the game has no lights). A face without a material is drawn opaque white.
// - Matrices are row-major for row vectors (v' = v * M): elements 12, 13, 14 are the translation;
//   a frame's matrix takes its children and meshes into its parent's space.
// - Texture file names are BMP files named relative to the current directory (the game's data
//   folder), with "/" or "\" separators, e.g. "obj/tex/wall.bmp"; when no such file exists the
//   name is tried relative to the folder of the model file.
// - A rotation (key type 0, w x y z) is the quaternion (cos t/2, a sin t/2) of the angle t about
//   the unit axis a, turning as SetRotation does (about +y, +z toward +x); as a matrix for row
//   vectors its first row is (1 - 2(y^2 + z^2), 2(xy + wz), 2(xz - wy)), its second
//   (2(xy - wz), 1 - 2(x^2 + z^2), 2(yz + wx)), its third (2(xz + wy), 2(yz - wx), 1 - 2(x^2 +
//   y^2)). A frame's pose at a time is scale, then rotation, then translation (its position key); a
//   kind without keys keeps that part of the frame's FrameTransformMatrix.
// - Animation key times are the file's key-frame units (integers); a game's time 1.0 is key 1.
//   Between keys positions and scales are linear and rotations spherical; before the first key
//   the first applies, after the last key the last. An animation names its frame by reference
//   (`{ FrameName }`) and its keys give the frame's whole local transform at that time.
// - The game names model files without extension ("obj/chr/KDA"); a file of exactly that name
//   is read, else "<name>.x". A mesh file's first mesh is the mesh builder's; an animation file's
//   frames and meshes are built below the game's frame and its animation sets become one animation
//   set.
// - Models whose look the game fades (swords, magic, items) give every face a material with
//   emissive (1, 1, 1), the look the game restores; a mesh whose faces the game re-textures
//   (the overlay layers) gives every face a texture.
// - Names are kept exactly as written; a name is a letter, digit or '_' run not starting with a
//   digit. Every frame and mesh the game looks up by name must carry that name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xfile {

struct Vector2 {
    float u = 0, v = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct ColorRGB {
    float r = 0, g = 0, b = 0;
};

struct ColorRGBA {
    float r = 0, g = 0, b = 0, a = 1;
};

// Row-major, row vectors; identity by default.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct Material {
    std::string name;  // may be empty
    ColorRGBA faceColor{1, 1, 1, 1};
    float power = 0;
    ColorRGB specular{0, 0, 0};
    ColorRGB emissive{0, 0, 0};
    std::string textureFile;  // empty: no texture
};

struct VertexColor {
    uint32_t vertex = 0;
    ColorRGBA color;
};

struct Mesh {
    std::string name;  // may be empty
    std::vector<Vector3> vertices;
    std::vector<std::vector<uint32_t>> faces;  // each 3 or more vertex indices, in file order
    // MeshNormals: optional; when present, one normal face per face with the same vertex count.
    std::vector<Vector3> normals;
    std::vector<std::vector<uint32_t>> normalFaces;
    // MeshTextureCoords: optional; when present, one per vertex.
    std::vector<Vector2> textureCoords;
    // MeshVertexColors: optional.
    std::vector<VertexColor> vertexColors;
    // MeshMaterialList: optional; when present, one material index per face.
    std::vector<Material> materials;
    std::vector<uint32_t> faceMaterials;
};

struct Frame {
    std::string name;  // may be empty
    Matrix4 transform;
    std::vector<Mesh> meshes;
    std::vector<Frame> children;
};

enum class KeyType : uint32_t {
    kRotation = 0,  // quaternion w, x, y, z
    kScale = 1,     // x, y, z
    kPosition = 2,  // x, y, z
    kMatrix = 4,    // 16 floats, row-major (type 3 is read as the same)
};

struct TimedKey {
    uint32_t time = 0;
    std::vector<float> values;  // 4 for rotation, 3 for scale and position, 16 for a matrix
};

struct AnimationKey {
    KeyType type = KeyType::kRotation;
    std::vector<TimedKey> keys;  // in file order
};

struct Animation {
    std::string name;       // may be empty
    std::string frameName;  // the animated frame, given as a reference
    std::vector<AnimationKey> keys;
    bool hasOptions = false;
    uint32_t openClosed = 1;       // AnimationOptions: 0 closed, 1 open
    uint32_t positionQuality = 1;  // AnimationOptions: 0 spline, 1 linear
};

struct AnimationSet {
    std::string name;  // may be empty
    std::vector<Animation> animations;
};

// One file: its top-level objects, each list in file order.
struct File {
    std::vector<Frame> frames;
    std::vector<Mesh> meshes;  // meshes outside any frame
    std::vector<AnimationSet> animationSets;
};

// The text of `file`: header, then the top-level meshes, frames and animation sets in that order.
// Materials are written inline; numbers with six decimals. Same model, same bytes.
std::string Write(const File& file);

enum class ReadResult {
    kOk,
    kBadHeader,     // not "xof 0302txt ..." (binary and compressed files are not read)
    kSyntax,        // malformed text, truncated file, bad number
    kBadReference,  // a reference to a name not defined before
    kBadIndex,      // an index out of range, or counts that do not match
    kTooLarge,      // counts or nesting beyond the reader's limits
};

// Parses a whole file held in memory. On failure `out` is left empty and `error` (when given)
// tells what and where (line number). Never reads outside `text`, never loops without end.
ReadResult Read(std::string_view text, File& out, std::string* error = nullptr);

// Reads the file at a host path (UTF-8). A missing or unreadable file gives kSyntax with a message.
ReadResult ReadFile(const std::string& hostPath, File& out, std::string* error = nullptr);

// The reader's limits: larger counts fail with kTooLarge.
constexpr uint32_t kMaxCount = 1u << 22;
constexpr int kMaxDepth = 64;
// What one file may create, far above any real model (a few hundred objects and some ten
// thousand elements): objects (frames, meshes, materials, animations, keys lists and every mesh
// reference), and elements of all their lists together (vertices, faces, normals, texture
// coordinates, keys, each referenced copy again).
constexpr uint32_t kMaxObjects = 1u << 16;
constexpr uint32_t kMaxElements = 1u << 21;

}  // namespace xfile
