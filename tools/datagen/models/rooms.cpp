#include "models/rooms.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "models/geometry.h"
#include "models/shapes.h"
#include "models/textures.h"

namespace models {
namespace {

constexpr float kPi = 3.14159265f;

struct Style {
    Colour floor, wall, trim, pillar, radarFloor, radarWall;
};

Style StyleOf(const RoomDesign& room) {
    switch (room.area) {
        case kAreaB:
            return {{0.85f, 0.9f, 1.0f}, {0.8f, 0.85f, 1.0f}, {0.45f, 0.5f, 0.8f},
                    {0.9f, 0.92f, 1.0f}, {0.2f, 0.3f, 0.6f},  {0.6f, 0.8f, 1.0f}};
        case kAreaC:
            return {{0.95f, 0.85f, 0.85f}, {0.9f, 0.8f, 0.9f},   {0.55f, 0.25f, 0.3f},
                    {0.85f, 0.7f, 0.75f},  {0.45f, 0.15f, 0.2f}, {1.0f, 0.6f, 0.5f}};
        default:
            return {{1.0f, 1.0f, 0.95f}, {1.0f, 0.97f, 0.92f}, {0.55f, 0.45f, 0.35f},
                    {1.0f, 0.98f, 0.9f}, {0.25f, 0.4f, 0.25f}, {0.8f, 1.0f, 0.7f}};
    }
}

// Grid lines of the floor: every 2.5 units, plus the bends of the ramps of rooms 63, 65 and 76.
std::vector<float> GridLines(int room, bool alongX) {
    std::set<float> lines;
    for (int i = 0; i <= kFloorTiles; ++i)
        lines.insert(-kRoomHalf + kTileSize * static_cast<float>(i));
    if (alongX && room == 63) lines.insert({-4.0f, 12.0f});
    if (alongX && room == 65) lines.insert({4.0f, -12.0f});
    if (!alongX && room == 76) lines.insert(-6.0f);
    return {lines.begin(), lines.end()};
}

Vector3 At(int room, float x, float z, float lift = 0) {
    return {x, FloorHeight(room, x, z) + lift, z};
}

// Floor tiles over the room; `every` merges tiles for the coarse layers.
void AddFloor(MeshBuilder& mb, const RoomDesign& room, const Paint& flat, const Paint& slope,
              size_t every = 1, float scale = 1, float lift = 0) {
    std::vector<float> xs = GridLines(room.room, true), zs = GridLines(room.room, false);
    auto thin = [every](const std::vector<float>& lines) {
        std::vector<float> out;
        for (size_t i = 0; i < lines.size(); ++i)
            if (i % every == 0 || i + 1 == lines.size()) out.push_back(lines[i]);
        return out;
    };
    xs = thin(xs);
    zs = thin(zs);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            Vector3 a = At(room.room, x0, z0, lift), b = At(room.room, x0, z1, lift);
            Vector3 c = At(room.room, x1, z1, lift), d = At(room.room, x1, z0, lift);
            bool level = a.y == b.y && b.y == c.y && c.y == d.y;
            mb.QuadFacing(a * scale, b * scale, c * scale, d * scale, {0, 1, 0},
                          level ? flat : slope);
        }
}

// The open spans of one side of the room, from -15 to 15 along the edge, with the passages cut out.
std::vector<std::pair<float, float>> WallSpans(const RoomDesign& room, Side side) {
    std::vector<std::pair<float, float>> gaps;
    for (const Passage& p : room.passages)
        if (p.side == side)
            gaps.push_back({p.offset - kPassageHalfWidth, p.offset + kPassageHalfWidth});
    std::sort(gaps.begin(), gaps.end());
    std::vector<std::pair<float, float>> spans;
    float from = -kRoomHalf;
    for (const auto& g : gaps) {
        if (g.first > from) spans.push_back({from, g.first});
        from = std::max(from, g.second);
    }
    if (from < kRoomHalf) spans.push_back({from, kRoomHalf});
    return spans;
}

// The point of the side at position t along it (x for the z sides, z for the x sides).
Vector3 EdgeAt(Side side, float t, float y, float out = 0) {
    float e = kRoomHalf + out;
    switch (side) {
        case kSidePlusX:
            return {e, y, t};
        case kSideMinusX:
            return {-e, y, t};
        case kSidePlusZ:
            return {t, y, e};
        case kSideMinusZ:
            return {t, y, -e};
    }
    return {0, y, 0};
}

// The lowest and highest floor along a stretch of a side.
std::pair<float, float> FloorRange(int room, Side side, float t0, float t1) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i <= 24; ++i) {
        float t = t0 + (t1 - t0) * static_cast<float>(i) / 24.0f;
        Vector3 p = EdgeAt(side, t, 0);
        float h = FloorHeight(room, p.x, p.z);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    return {lo, hi};
}

// A vertical quad from (t0 .. t1) along a side, facing into the room: clockwise as seen from
// the inside.
void AddSideQuad(MeshBuilder& mb, Side side, float t0, float t1, float y0, float y1, float out,
                 const Paint& paint, float scale = 1) {
    Vector3 a = EdgeAt(side, t0, y0, out), b = EdgeAt(side, t0, y1, out);
    Vector3 c = EdgeAt(side, t1, y1, out), d = EdgeAt(side, t1, y0, out);
    Vector3 inward = EdgeAt(side, 0, 0, -1) - EdgeAt(side, 0, 0, 0);
    mb.QuadFacing(a * scale, b * scale, c * scale, d * scale, inward, paint);
}

// Splits [a, b] into pieces of about `size`.
std::vector<float> Split(float a, float b, float size) {
    int n = std::max(1, static_cast<int>(std::ceil((b - a) / size - 0.01f)));
    std::vector<float> out;
    for (int i = 0; i <= n; ++i)
        out.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(n));
    return out;
}

void AddPerimeter(MeshBuilder& mb, const RoomDesign& room, float above, const Paint& paint,
                  float tile = 0) {
    for (Side side : kSides)
        for (const auto& span : WallSpans(room, side)) {
            auto [lo, hi] = FloorRange(room.room, side, span.first, span.second);
            float y0 = lo - 1.0f, y1 = hi + above;
            if (tile <= 0) {
                AddSideQuad(mb, side, span.first, span.second, y0, y1, 0, paint);
                continue;
            }
            std::vector<float> ts = Split(span.first, span.second, tile);
            std::vector<float> ys = Split(y0, y1, tile);
            for (size_t i = 0; i + 1 < ts.size(); ++i)
                for (size_t j = 0; j + 1 < ys.size(); ++j)
                    AddSideQuad(mb, side, ts[i], ts[i + 1], ys[j], ys[j + 1], 0, paint);
        }
}

// A pillar stands on a foot this much wider on every side.
constexpr float kPillarFootReach = 0.25f;
constexpr float kPillarFootHeight = 0.5f;

// The walls of a corner column that face into the room (no top: the columns reach above any
// actor; the sides against the room's walls are left out).
void AddPillarWalls(MeshBuilder& mb, const RoomDesign& room, const Pillar& p, float above,
                    const Paint& paint) {
    float x0 = p.x - p.half, x1 = p.x + p.half, z0 = p.z - p.half, z1 = p.z + p.half;
    float lo = 1e9f, hi = -1e9f;
    for (float x : {x0, x1})
        for (float z : {z0, z1}) {
            lo = std::min(lo, FloorHeight(room.room, x, z));
            hi = std::max(hi, FloorHeight(room.room, x, z));
        }
    float y0 = lo - 1.0f, y1 = hi + above;
    auto inside = [](float v) { return std::fabs(v) < kRoomHalf - 1e-3f; };
    if (inside(z0)) mb.Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, paint);  // -z
    if (inside(z1)) mb.Quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, paint);  // +z
    if (inside(x0)) mb.Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, paint);  // -x
    if (inside(x1)) mb.Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, paint);  // +x
}

// The floor beyond an open passage, from the edge out to `length`.
void AddCorridorFloor(MeshBuilder& mb, const Passage& p, float length, const Paint& paint) {
    float t0 = p.offset - kPassageHalfWidth, t1 = p.offset + kPassageHalfWidth;
    Vector3 a = EdgeAt(p.side, t0, p.height, 0), b = EdgeAt(p.side, t0, p.height, length);
    Vector3 c = EdgeAt(p.side, t1, p.height, length), d = EdgeAt(p.side, t1, p.height, 0);
    mb.QuadFacing(a, b, c, d, {0, 1, 0}, paint);
}

// The two side walls of the stub beyond a passage, facing into it, and its far end facing back.
void AddCorridorWalls(MeshBuilder& mb, const Passage& p, float length, float above,
                      const Paint& paint, bool endCap) {
    float t0 = p.offset - kPassageHalfWidth, t1 = p.offset + kPassageHalfWidth;
    float y0 = p.height - 1.0f, y1 = p.height + above;
    auto wall = [&](Vector3 a, Vector3 b, Vector3 inside) {
        // A vertical quad from a to b; choose the winding that faces `inside`.
        Vector3 a1{a.x, y1, a.z}, b1{b.x, y1, b.z}, a0{a.x, y0, a.z}, b0{b.x, y0, b.z};
        Vector3 mid = (a0 + b1) * 0.5f;
        Vector3 towards = inside - mid;
        towards.y = 0;
        mb.QuadFacing(a0, a1, b1, b0, towards, paint);
    };
    Vector3 centre = EdgeAt(p.side, p.offset, p.height, length * 0.5f);
    wall(EdgeAt(p.side, t0, 0, 0), EdgeAt(p.side, t0, 0, length), centre);
    wall(EdgeAt(p.side, t1, 0, 0), EdgeAt(p.side, t1, 0, length), centre);
    if (endCap) wall(EdgeAt(p.side, t0, 0, length), EdgeAt(p.side, t1, 0, length), centre);
}

// A torch on a wall: a bracket, a bowl and its flame, in the flame colour of the area.
struct Torch {
    Side side;
    float t, y;  // along the side; the bowl's height
};

// The highest floor within `reach` of (x, z) inside the room.
float HighestFloorNear(int room, float x, float z, float reach) {
    float hi = -1e9f;
    for (int i = -8; i <= 8; ++i)
        for (int k = -8; k <= 8; ++k) {
            float px = std::clamp(x + reach * static_cast<float>(i) / 8, -kRoomHalf, kRoomHalf);
            float pz = std::clamp(z + reach * static_cast<float>(k) / 8, -kRoomHalf, kRoomHalf);
            hi = std::max(hi, FloorHeight(room, px, pz));
        }
    return hi;
}

// How far from a torch the camera's player can stand: the camera keeps about 5.2 from the
// player across the floor and comes within a unit of the torch.
constexpr float kTorchCameraReach = 6.5f;

// One torch on every stretch of wall of 6 or more, two on those of 12 or more, evenly spaced;
// hung high enough that the whole torch stays above the camera (3 above the player's feet) and
// so above the camera's view of the player, for every player the camera near it can follow.
std::vector<Torch> Torches(const RoomDesign& room) {
    std::vector<Torch> torches;
    for (Side side : kSides)
        for (const auto& span : WallSpans(room, side)) {
            float length = span.second - span.first;
            if (length < 6) continue;
            int count = length >= 12 ? 2 : 1;
            for (int i = 1; i <= count; ++i) {
                float t =
                    span.first + length * static_cast<float>(i) / static_cast<float>(count + 1);
                Vector3 at = EdgeAt(side, t, 0);
                float hi = HighestFloorNear(room.room, at.x, at.z, kTorchCameraReach);
                torches.push_back({side, t, hi + 3.8f});
            }
        }
    return torches;
}

void AddTorch(MeshBuilder& mb, const Torch& torch, Colour flame, const Paint& metal) {
    Vector3 wall = EdgeAt(torch.side, torch.t, torch.y, 0);
    Vector3 inward = EdgeAt(torch.side, 0, 0, -1) - EdgeAt(torch.side, 0, 0, 0);
    Vector3 bowl = wall + inward * 0.45f;
    Limb(mb, wall + Vector3{0, -0.25f, 0}, bowl, 0.06f, 0.05f, metal, 4);
    Loft(mb, bowl, {0, 1, 0}, {1, 0, 0}, {{-0.15f, 0.05f, 0.05f}, {0.05f, 0.18f, 0.18f}}, 6, metal);
    Gem(mb, bowl + Vector3{0, 0.22f, 0}, 0.12f, 0.3f, 0.12f, 5, Paint{flame, "", 1, false});
}

// An axis-aligned box.
struct Bounds {
    Vector3 lo, hi;
};

Bounds Around(Vector3 a, Vector3 b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
            {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

// The frame of a passage stands in its mouth, beyond the room's edge and flush with the wall:
// two posts at the sides of the opening and a lintel over it. Standing out into the room, they
// would come between the camera and a player who walks along the wall.
constexpr float kPostWidth = 0.5f;
constexpr float kPostDepth = 1.0f;
constexpr float kPostTop = 5.0f;  // above the passage's floor
constexpr float kLintelBottom = 4.3f;

std::vector<Bounds> PassagePosts(const Passage& p) {
    std::vector<Bounds> posts;
    for (float sign : {-1.0f, 1.0f}) {
        float outer = p.offset + sign * kPassageHalfWidth;
        float inner = outer - sign * kPostWidth;
        posts.push_back(Around(EdgeAt(p.side, inner, p.height - 0.5f, 0),
                               EdgeAt(p.side, outer, p.height + kPostTop, kPostDepth)));
    }
    return posts;
}

Bounds PassageLintel(const Passage& p) {
    return Around(EdgeAt(p.side, p.offset - kPassageHalfWidth, p.height + kLintelBottom, 0),
                  EdgeAt(p.side, p.offset + kPassageHalfWidth, p.height + kPostTop, kPostDepth));
}

xfile::Mesh BuildBase(const RoomDesign& room) {
    Style s = StyleOf(room);
    int area = static_cast<int>(room.area);
    MeshBuilder mb("map_" + room.baseName.substr(room.baseName.rfind('/') + 1));
    Paint floor{s.floor, kTexFloor[area]};
    Paint stairs{s.floor, kTexStairs};
    Paint wall{s.wall, kTexWall[area]};
    Paint trim{s.trim};
    Paint pillar{s.pillar, kTexPillar};
    AddFloor(mb, room, floor, stairs);
    float wallTop = room.tower ? 8.0f : 7.5f;
    AddPerimeter(mb, room, wallTop, wall, kTileSize);
    // A coping along the top of every wall.
    for (Side side : kSides)
        for (const auto& span : WallSpans(room, side)) {
            auto [lo, hi] = FloorRange(room.room, side, span.first, span.second);
            AddSideQuad(mb, side, span.first, span.second, hi + wallTop - 0.6f, hi + wallTop,
                        -0.05f, trim);
        }
    const Colour flames[3] = {{1.0f, 0.7f, 0.25f}, {0.5f, 0.8f, 1.0f}, {1.0f, 0.35f, 0.55f}};
    for (const Torch& torch : Torches(room))
        AddTorch(mb, torch, flames[area], trim);
    for (const Pillar& p : room.pillars) {
        float h = FloorHeight(room.room, p.x, p.z);
        mb.Box({p.x - p.half, h - 1.0f, p.z - p.half}, {p.x + p.half, h + wallTop, p.z + p.half},
               pillar);
        // The foot, cut off at the room's walls.
        float f = p.half + kPillarFootReach;
        auto clip = [](float v) { return std::clamp(v, -kRoomHalf, kRoomHalf); };
        mb.Box({clip(p.x - f), h, clip(p.z - f)},
               {clip(p.x + f), h + kPillarFootHeight, clip(p.z + f)}, trim);
    }
    for (const Passage& p : room.passages) {
        // The stub of passage beyond the opening, its posts and lintel.
        AddCorridorFloor(mb, p, 8.0f, floor);
        AddCorridorWalls(mb, p, 8.0f, 5.0f, wall, false);
        Paint gate{Scale(s.trim, 0.35f)};
        AddCorridorWalls(mb, p, 8.0f, 5.0f, gate, true);
        for (const Bounds& post : PassagePosts(p))
            mb.Box(post.lo, post.hi, trim);
        Bounds lintel = PassageLintel(p);
        mb.Box(lintel.lo, lintel.hi, trim, true);
    }
    return mb.Take();
}

// The miniature's colours: a dark floor of the area's tint, so that the markers' red and yellow
// stand out on it, pale rims for the walls and a lighter floor through each exit.
struct RadarLook {
    Colour floor, rim, exit;
};

RadarLook RadarLookOf(Area area) {
    switch (area) {
        case kAreaB:
            return {{0.1f, 0.14f, 0.3f}, {0.8f, 0.88f, 1.0f}, {0.5f, 0.7f, 1.0f}};
        case kAreaC:
            return {{0.22f, 0.12f, 0.24f}, {0.95f, 0.86f, 0.92f}, {0.85f, 0.65f, 0.9f}};
        default:
            return {{0.1f, 0.22f, 0.12f}, {0.86f, 0.96f, 0.8f}, {0.55f, 0.85f, 0.5f}};
    }
}

// The rims of the miniature's walls reach this far in from the room's edge.
constexpr float kRadarRimWidth = 0.8f;
constexpr float kRadarExitDepth = 2.5f;

// A rim along a stretch of a side, from t0 to t1, `thick` wide inward and `high` above the floor,
// with faces on every side, so that it reads from wherever the camera looks at the miniature.
void AddRadarRim(MeshBuilder& mb, const RoomDesign& room, Side side, float t0, float t1,
                 float thick, float high, const Paint& paint) {
    auto [lo, hi] = FloorRange(room.room, side, t0, t1);
    Vector3 a = EdgeAt(side, t0, lo, 0), b = EdgeAt(side, t1, hi + high, -thick);
    mb.Box(Vector3{std::min(a.x, b.x), lo, std::min(a.z, b.z)} * kRadarScale,
           Vector3{std::max(a.x, b.x), hi + high, std::max(a.z, b.z)} * kRadarScale, paint);
}

xfile::Mesh BuildRadar(const RoomDesign& room) {
    const RadarLook look = RadarLookOf(room.area);
    MeshBuilder mb("radar");
    Paint floor{look.floor, "", 1, false};
    Paint rim{look.rim};
    Paint exit{look.exit, "", 1, false};
    AddFloor(mb, room, floor, floor, 2, kRadarScale);
    for (Side side : kSides)
        for (const auto& span : WallSpans(room, side))
            AddRadarRim(mb, room, side, span.first, span.second, kRadarRimWidth, 1.0f, rim);
    // Each exit: the gap in the rim, and a lighter floor inside it, deep enough to show at the
    // radar's slant.
    for (const Passage& p : room.passages) {
        float t0 = p.offset - kPassageHalfWidth, t1 = p.offset + kPassageHalfWidth;
        Vector3 a = EdgeAt(p.side, t0, p.height + 0.05f, 0),
                b = EdgeAt(p.side, t0, p.height + 0.05f, -kRadarExitDepth);
        Vector3 c = EdgeAt(p.side, t1, p.height + 0.05f, -kRadarExitDepth),
                d = EdgeAt(p.side, t1, p.height + 0.05f, 0);
        mb.QuadFacing(a * kRadarScale, b * kRadarScale, c * kRadarScale, d * kRadarScale, {0, 1, 0},
                      exit);
    }
    for (const Pillar& p : room.pillars) {
        float h = FloorHeight(room.room, p.x, p.z);
        mb.Box(Vector3{p.x - p.half, h, p.z - p.half} * kRadarScale,
               Vector3{p.x + p.half, h + 1.0f, p.z + p.half} * kRadarScale, rim);
    }
    return mb.Take();
}

// Floors and walls for the actors: the room's floor, the floor beyond each open passage for the
// walk through the exit, the walls of every side but the openings, and the pillars.
xfile::Mesh BuildActorCollision(const RoomDesign& room) {
    MeshBuilder mb("collision_j");
    Paint p{};
    AddFloor(mb, room, p, p);
    for (const Passage& ps : room.passages)
        AddCorridorFloor(mb, ps, kWalkThroughLength, p);
    AddPerimeter(mb, room, kActorWallHeight, p);
    for (const Pillar& pl : room.pillars)
        AddPillarWalls(mb, room, pl, kActorWallHeight, p);
    return mb.Take();
}

// How far the camera's solids stand out beyond the drawn ones. The camera keeps its radius
// (0.2) from the face of a wall, but it comes right up to an outer corner of a solid from the
// diagonal, where neither face holds it; the drawn corner then still lies this far inside.
constexpr float kCameraMargin = 0.1f;

// The outward walls of a column round the box (no top and no bottom: the camera stands on none
// of them), from `bottom` to `top`; the walls at or beyond the room's edge are left out (they
// stand behind the room's walls, where no camera comes).
void AddCameraColumn(MeshBuilder& mb, Bounds b, float bottom, float top) {
    const float m = kCameraMargin;
    const float x0 = b.lo.x - m, x1 = b.hi.x + m, z0 = b.lo.z - m, z1 = b.hi.z + m;
    const float y0 = bottom, y1 = top;
    auto inside = [](float v) { return std::fabs(v) < kRoomHalf; };
    if (inside(z0)) mb.Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, Paint{});
    if (inside(z1)) mb.Quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, Paint{});
    if (inside(x0)) mb.Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, Paint{});
    if (inside(x1)) mb.Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, Paint{});
}

// The camera's floors lie this far above the room's: where the floor rises above the player's
// feet plus the camera's height, the camera rides on them clear of the floor.
constexpr float kCameraFloorLift = 0.5f;

// The camera's floors: the room's floor cut only where it bends, so that the camera's search
// under it each step meets a few large faces instead of every tile.
void AddCameraFloor(MeshBuilder& mb, const RoomDesign& room) {
    const std::vector<float> xs = GridLines(room.room, true), zs = GridLines(room.room, false);
    // A line is kept where the floor is not one plane across it.
    auto bends = [&](const std::vector<float>& lines, bool alongX) {
        std::vector<float> kept = {lines.front()};
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            bool straight = true;
            for (float u : alongX ? zs : xs) {
                auto height = [&](float v) {
                    return alongX ? FloorHeight(room.room, v, u) : FloorHeight(room.room, u, v);
                };
                const float a = lines[i - 1], b = lines[i], c = lines[i + 1];
                const float expected = height(a) + (height(c) - height(a)) * (b - a) / (c - a);
                straight = straight && std::fabs(height(b) - expected) < 1e-4f;
            }
            if (!straight) kept.push_back(lines[i]);
        }
        kept.push_back(lines.back());
        return kept;
    };
    const std::vector<float> bx = bends(xs, true), bz = bends(zs, false);
    for (size_t i = 0; i + 1 < bx.size(); ++i)
        for (size_t j = 0; j + 1 < bz.size(); ++j) {
            float x0 = bx[i], x1 = bx[i + 1], z0 = bz[j], z1 = bz[j + 1];
            const float lift = kCameraFloorLift;
            mb.QuadFacing(At(room.room, x0, z0, lift), At(room.room, x0, z1, lift),
                          At(room.room, x1, z1, lift), At(room.room, x1, z0, lift), {0, 1, 0},
                          Paint{});
        }
}

// The camera's set: the room's floor, the room's four walls closed across the openings, which
// reach well above the camera's height, and the corner columns with their feet. The camera stays
// inside the room: in the mouth of a passage it would stand beside the opening, out of sight of
// a player to the side. The torches hang above every height the camera reaches near them, and
// the passages' frames stand beyond the walls, so the camera meets neither.
xfile::Mesh BuildCameraCollision(const RoomDesign& room) {
    MeshBuilder mb("collision_c");
    Paint p{};
    AddCameraFloor(mb, room);
    for (Side side : kSides) {
        auto [lo, hi] = FloorRange(room.room, side, -kRoomHalf, kRoomHalf);
        AddSideQuad(mb, side, -kRoomHalf, kRoomHalf, lo - 1.0f, hi + kCameraWallHeight, 0, p);
    }
    for (const Pillar& pl : room.pillars) {
        float h = FloorHeight(room.room, pl.x, pl.z);
        float f = pl.half + kPillarFootReach;
        AddCameraColumn(mb, {{pl.x - f, 0, pl.z - f}, {pl.x + f, 0, pl.z + f}}, h - 1.0f,
                        h + kCameraWallHeight + 8.0f);
    }
    return mb.Take();
}

void AddDisc(MeshBuilder& mb, Vector3 centre, float radius, const Paint& paint, int segments = 16) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vector3 p0 = centre + Vector3{radius * std::cos(a1), 0, radius * std::sin(a1)};
        Vector3 p1 = centre + Vector3{radius * std::cos(a0), 0, radius * std::sin(a0)};
        mb.TriangleFacing(centre, p0, p1, {0, 1, 0}, paint);
    }
}

// First lightmap layer: a soft pool of light at its frame's origin. The game hangs this layer
// under the player's shadow while it draws, so the pool lies at the player's feet.
xfile::Mesh BuildLightM(const RoomDesign& room) {
    MeshBuilder mb("light_m");
    AddDisc(mb, {0, 0.03f, 0}, 2.4f, Paint{{1.0f, 0.9f, 0.7f}, "", 0.22f, false}, 20);
    AddDisc(mb, {0, 0.04f, 0}, 1.2f, Paint{{1.0f, 0.95f, 0.8f}, "", 0.18f, false}, 20);
    return mb.Take();
}

// Second lightmap layer: light falling in through each opening and a pool under the centre.
xfile::Mesh BuildLightA(const RoomDesign& room) {
    MeshBuilder mb("light_a");
    Style s = StyleOf(room);
    Paint glow{Mix(s.radarWall, Colour{1, 1, 1}, 0.6f), "", 0.2f, false};
    AddDisc(mb, At(room.room, 0, 0, 0.02f), 4.5f, glow, 24);
    for (const Passage& p : room.passages) {
        float t0 = p.offset - kPassageHalfWidth, t1 = p.offset + kPassageHalfWidth;
        Vector3 a = EdgeAt(p.side, t0, p.height + 0.02f, 0),
                b = EdgeAt(p.side, t0, p.height + 0.02f, -4);
        Vector3 c = EdgeAt(p.side, t1, p.height + 0.02f, -4),
                d = EdgeAt(p.side, t1, p.height + 0.02f, 0);
        mb.QuadFacing(a, b, c, d, {0, 1, 0}, glow);
    }
    return mb.Take();
}

// The overlay: an emblem on the floor and a banner on every wall, black being transparent.
xfile::Mesh BuildOverlay(const RoomDesign& room) {
    MeshBuilder mb("overlay");
    Paint emblem{{1, 1, 1}, kTexEmblem, 1, false};
    Paint banner{{1, 1, 1}, kTexBanner, 1, false};
    float h = FloorHeight(room.room, 0, 0) + 0.05f;
    mb.Quad({-4, h, -4}, {-4, h, 4}, {4, h, 4}, {4, h, -4}, emblem);
    for (Side side : kSides) {
        // Beside the opening when the side has one.
        float t = FindPassage(room, side, false) || FindPassage(room, side, true) ? 8.5f : 0.0f;
        auto [lo, hi] = FloorRange(room.room, side, t - 2, t + 2);
        AddSideQuad(mb, side, t - 2, t + 2, hi + 1.5f, hi + 6.0f, -0.08f, banner);
    }
    return mb.Take();
}

}  // namespace

const char* LayerSuffix(Layer layer) {
    static const char* const kSuffixes[] = {"", "_v", "_j", "_c", "_m", "_a", "_n"};
    return kSuffixes[layer];
}

std::vector<Layer> LayersOf(const RoomDesign& room) {
    std::vector<Layer> layers = {kLayerBase,   kLayerRadar,  kLayerActors,
                                 kLayerCamera, kLayerLightM, kLayerLightA};
    const auto& overlays = OverlayRooms();
    if (std::find(overlays.begin(), overlays.end(), room.room) != overlays.end())
        layers.push_back(kLayerOverlay);
    return layers;
}

xfile::Mesh BuildLayerMesh(const RoomDesign& room, Layer layer) {
    switch (layer) {
        case kLayerBase:
            return BuildBase(room);
        case kLayerRadar:
            return BuildRadar(room);
        case kLayerActors:
            return BuildActorCollision(room);
        case kLayerCamera:
            return BuildCameraCollision(room);
        case kLayerLightM:
            return BuildLightM(room);
        case kLayerLightA:
            return BuildLightA(room);
        case kLayerOverlay:
            return BuildOverlay(room);
    }
    return {};
}

xfile::File BuildLayer(const RoomDesign& room, Layer layer) {
    xfile::File file;
    file.meshes.push_back(BuildLayerMesh(room, layer));
    return file;
}

}  // namespace models
