#include "models/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace models {
namespace {

constexpr int N = kNoRoom;

// clang-format off
constexpr std::array<int, kGridCells> kGrid = {
    79, N,  N,  N,  74, N,  N,  N,  N,
    N,  N,  N,  N,  73, N,  N,  N,  N,
    N,  N,  68, 69, 70, 71, 72, N,  N,
    N,  61, 62, 63, 64, 65, 66, 67, N,
    N,  N,  56, 57, 58, 59, 60, N,  N,
    47, 48, 49, 50, 51, 52, 53, 54, 55,
    38, 39, 40, 41, 42, 43, 44, 45, 46,
    29, 30, 31, 32, 33, 34, 35, 36, 37,
    20, 21, 22, 23, 24, 25, 26, 27, 28,
    11, 12, 13, 14, 15, 16, 17, 18, 19,
    2,  3,  4,  5,  6,  7,  8,  9,  10,
    N,  N,  N,  N,  1,  N,  N,  N,  N,
    // floor 1
    N,  N,  N,  N,  78, N,  N,  N,  N,
    N,  N,  N,  N,  77, N,  N,  N,  N,
    N,  N,  N,  N,  76, N,  N,  N,  N,
    N,  N,  N,  63, 75, 65, N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
    N,  N,  N,  N,  N,  N,  N,  N,  N,
};
// clang-format on

// Regions of rooms that are joined by their shared edges; an edge between regions is walled
// unless it is a named passage, so that the exit locks are the only ways on.
enum Region { kRegionNone, kR1, kR2, kR3, kR4, kR5, kR6, kRegionBlock, kRegionC, kRegionTower };

Region RegionOf(int room) {
    auto in = [room](std::initializer_list<int> rooms) {
        return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
    };
    if (room >= 75 && room <= 78) return kRegionTower;
    if (room >= 56 && room <= 74) return kRegionC;
    if (in({32, 33, 34, 41, 42, 43, 50, 51, 52})) return kRegionBlock;
    if (in({2, 3, 11, 12, 20, 21})) return kR2;
    if (in({29, 30, 31, 38, 47})) return kR3;
    if (in({39, 40, 48, 49})) return kR4;
    if (room == 28) return kR5;
    if (room == 55) return kR6;
    if (room == 79 || room < 1) return kRegionNone;
    return kR1;
}

const std::vector<NamedPassage> kNamed = {
    // exits held by the locks
    {3, 4},
    {16, 17},
    {20, 29},
    {24, 33},
    {30, 39},
    {19, 28},
    {54, 55},
    {53, 54},
    {41, 50},
    {32, 33},
    {42, 51},
    {33, 42},
    {43, 52},
    {33, 34},
    // passages that play the warp cut-scene
    {3, 12},
    {8, 17},
    {9, 18},
    {15, 24},
    {38, 47},
    {20, 21},
    {23, 24},
    {24, 25},
    {36, 37},
    {44, 45},
    // the story enters the world in room 1
    {1, 6}};

bool IsPair(int a, int b, int x, int y) {
    return (a == x && b == y) || (a == y && b == x);
}

bool Joined(int a, int b) {
    for (const NamedPassage& p : kNamed)
        if (IsPair(a, b, p.a, p.b)) return true;
    Region ra = RegionOf(a), rb = RegionOf(b);
    if (ra == kRegionNone || rb == kRegionNone) return false;
    // The block of nine: each character's own way from room 33 to its boss room.
    if (IsPair(a, b, 32, 41) || IsPair(a, b, 34, 43)) return true;
    // The three boss rooms open onto the last area.
    if (IsPair(a, b, 50, 57) || IsPair(a, b, 51, 58) || IsPair(a, b, 52, 59)) return true;
    // The climb: rooms 63 and 65 reach room 75 over their raised ends.
    if (IsPair(a, b, 63, 75) || IsPair(a, b, 65, 75)) return true;
    if (ra == kRegionBlock || rb == kRegionBlock) return false;
    if (IsPair(a, b, 63, 64) || IsPair(a, b, 64, 65)) return false;
    return ra == rb;
}

// Passages beside the ramps of rooms 63 and 65 run at the low end of the ramp.
float PassageOffset(int a, int b) {
    if (IsPair(a, b, 63, 69) || IsPair(a, b, 63, 57)) return -9.0f;
    if (IsPair(a, b, 65, 71) || IsPair(a, b, 65, 59)) return 9.0f;
    return 0.0f;
}

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

// Piecewise linear through the given points, flat before the first and after the last.
float Piecewise(float t, std::initializer_list<std::pair<float, float>> points) {
    const auto* p = points.begin();
    if (t <= p->first) return p->second;
    for (const auto* q = p + 1; q != points.end(); ++q, ++p)
        if (t <= q->first)
            return p->second + (q->second - p->second) * (t - p->first) / (q->first - p->first);
    return p->second;
}

struct SpawnRow {
    int room;
    int kind;
    float x, z, y;
};

// Every place the room population puts an enemy, over all visits and difficulties.
// clang-format off
const SpawnRow kSpawns[] = {
    {1, 0, 0, 0, 0}, {1, 0, -3, 5, 0}, {1, 0, 3, 5, 0},
    {2, 0, 7, 0, 0}, {2, 1, 4, 7, 0}, {2, 3, 0, -6, 0},
    {3, 0, 7, 0, 0}, {3, 3, 1, -3, 0}, {3, 3, -5, 5, 0},
    {4, 0, 0, 7, 0}, {4, 3, 0, 0, 0}, {4, 0, -6, 2, 0},
    {5, 0, 7, 0, 0}, {5, 1, -3, -2, 0}, {5, 1, -4, 4, 0},
    {6, 0, 0, -3, 0}, {6, 1, -7, 0, 0}, {6, 0, 7, 0, 0},
    {7, 0, -7, 0, 0}, {7, 0, -6, 7, 0}, {7, 3, -2, -3, 0},
    {8, 16, 0, -4, 0}, {8, 6, -5, 0, 0}, {8, 6, 5, 0, 0},
    {9, 3, 0, 0, 0}, {9, 3, 0, 7, 0}, {9, 6, 7, 0, 0},
    {10, 3, 0, 0, 0}, {10, 4, -7, 0, 0}, {10, 5, 0, 7, 0},
    {11, 5, 0, -5, 0}, {11, 4, -5, 3, 0}, {11, 4, 5, 3, 0},
    {12, 12, 0, 4, 0}, {12, 1, -5, 0, 0}, {12, 1, 5, 0, 0},
    {13, 3, 0, 7, 0}, {13, 3, 4, -4, 0}, {13, 3, -4, -5, 0},
    {14, 1, 7, 0, 0}, {14, 1, -7, 0, 0}, {14, 1, 0, 6, 0},
    {15, 0, -7, 0, 0}, {15, 1, 2, -2, 0}, {15, 3, -4, 6, 0},
    {16, 0, 0, 0, 0}, {16, 1, 7, 0, 0}, {16, 1, -5, -8, 0},
    {17, 1, 0, 7, 0}, {17, 1, 0, -7, 0}, {17, 3, -7, 0, 0},
    {18, 4, 0, 4, 0}, {18, 4, -5, 0, 0}, {18, 4, 5, 0, 0},
    {19, 7, 0, 0, 0}, {19, 6, 0, -7, 0}, {19, 6, 0, 7, 0},
    {20, 7, 0, -7, 0}, {20, 7, -6, 0, 0}, {20, 7, 0, 7, 0},
    {21, 0, -7, 0, 0}, {21, 3, 7, 0, 0}, {21, 3, 0, 7, 0},
    {22, 4, 7, 0, 0}, {22, 6, 0, -7, 0}, {22, 4, -7, 0, 0},
    {23, 6, 0, 0, 0}, {23, 6, -7, 0, 0}, {23, 3, 7, 0, 0},
    {25, 1, -7, 0, 0}, {25, 7, 0, 0, 0}, {25, 1, 7, 0, 0},
    {26, 6, 0, 7, 0}, {26, 6, 5, -2.5f, 0}, {26, 6, -5, -2.5f, 0},
    {27, 4, -7, 0, 0}, {27, 3, 0, 0, 0}, {27, 4, 7, 0, 0},
    {28, 5, -7, 0, 0}, {28, 5, 0, 7, 0}, {28, 5, 0, -7, 0},
    {29, 2, 0, 4, 0}, {29, 1, -5, 0, 0}, {29, 1, 5, 0, 0},
    {30, 6, 0, -7, 0}, {30, 4, 0, 0, 0}, {30, 4, 0, 7, 0},
    {31, 11, 0, -4, 0}, {31, 10, 5, 0, 0}, {31, 9, -5, 0, 0},
    {32, 8, 0, 0, 0}, {32, 8, 0, 7, 0}, {32, 8, 7, 0, 0}, {32, 8, 0, -7, 0},
    {33, 8, 0, 7, 0}, {33, 8, -7, 0, 0}, {33, 8, 7, 0, 0},
    {34, 8, 0, 0, 0}, {34, 8, 0, 7, 0}, {34, 8, -7, 0, 0},
    {35, 6, 0, -7, 0}, {35, 6, -3, 2, 0}, {35, 6, 3, 2, 0},
    {36, 14, -4, 0, 0}, {36, 1, 0, -5, 0}, {36, 1, 0, 5, 0},
    {37, 1, 0, -7, 0}, {37, 1, 0, 7, 0}, {37, 4, -7, 0, 0},
    {38, 3, 6, -3, 0}, {38, 4, -5, 0, 0}, {38, 5, -3, 7, 0},
    {39, 4, 0, -7, 0}, {39, 4, -7, 4, 0}, {39, 4, 4, 4, 0},
    {40, 5, 3, 7, 0}, {40, 5, 0, 0, 0}, {40, 5, -7, 0, 0},
    {41, 3, 0, -7, 0}, {41, 8, -5, 3, 0}, {41, 8, 5, 3, 0},
    {42, 3, 0, -7, 0}, {42, 8, -5, 3, 0}, {42, 8, 5, 3, 0},
    {43, 3, 0, -7, 0}, {43, 8, -5, 3, 0}, {43, 8, 5, 3, 0},
    {44, 5, 0, -7, 0}, {44, 5, -9, 0, 0}, {44, 5, 0, 3, 0},
    {45, 15, 4, 0, 0}, {45, 15, 0, 5, 0}, {45, 15, 0, -5, 0},
    {46, 5, 0, -7, 0}, {46, 4, 0, 0, 0}, {46, 5, 0, 7, 0},
    {47, 13, 0, 4, 0}, {47, 3, -5, 0, 0}, {47, 3, 5, 0, 0},
    {48, 3, 0, -7, 0}, {48, 4, 0, 0, 0}, {48, 3, 7, 0, 0},
    {49, 7, -7, 0, 0}, {49, 5, 0, 0, 0}, {49, 7, 0, -7, 0},
    {50, 19, 0, 4, 0}, {51, 17, 0, 4, 0}, {52, 18, 0, 4, 0},
    {53, 2, -4, 0, 0}, {53, 2, 0, -5, 0}, {53, 2, 0, 5, 0},
    {54, 2, -4, 0, 0}, {54, 4, 0, -5, 0}, {54, 4, 0, 5, 0},
    {55, 5, 0, -7, 0}, {55, 7, 3, -3, 1}, {55, 7, -7, 0, 0},
    {56, 2, 0, 0, 0}, {56, 1, 7, 0, 0}, {56, 1, 0, 7, 0},
    {57, 2, 0, -5, 0}, {57, 4, -7, 0, 0}, {57, 4, 7, 0, 0},
    {58, 2, 0, 7, 0}, {58, 0, -7, 0, 0}, {58, 0, 7, 0, 0},
    {59, 2, 0, 5, 0}, {59, 4, -7, 0, 0}, {59, 4, 7, 0, 0},
    {60, 2, 0, 0, 0}, {60, 1, -7, 0, 0}, {60, 1, 0, 7, 0},
    {61, 10, -4, 0, 0}, {61, 2, 0, 5, 0}, {61, 2, 0, -5, 0},
    {62, 2, -5, 0, 0}, {62, 8, 0, 5, 0}, {62, 8, 0, -5, 0},
    {63, 2, -7, 0, 0}, {63, 3, 0, 0, 2}, {63, 2, 5, 0, 4.5f},
    {64, 11, 0, 4, 0}, {64, 10, -5, 0, 0}, {64, 10, 5, 0, 0},
    {65, 2, 7, 0, 0}, {65, 3, 0, 0, 2}, {65, 2, -5, 0, 4.5f},
    {66, 2, 5, 0, 0}, {66, 8, 0, 5, 0}, {66, 8, 0, -5, 0},
    {67, 9, 4, 0, 0}, {67, 2, 0, 5, 0}, {67, 2, 0, -5, 0},
    {68, 2, 0, 0, 0}, {68, 4, 7, 0, 0}, {68, 5, 0, -7, 0},
    {69, 2, 0, 2, 0}, {69, 8, -7, 0, 0}, {69, 8, 7, 0, 0},
    {70, 10, -7, 0, 0}, {70, 10, 7, 0, 0},
    {71, 2, 0, 2, 0}, {71, 8, -7, 0, 0}, {71, 8, 7, 0, 0},
    {72, 2, 0, 0, 0}, {72, 4, -7, 0, 0}, {72, 5, 0, -7, 0},
    {73, 11, 0, 4, 0}, {73, 4, -5, 0, 0}, {73, 5, 5, 0, 0},
    {75, 11, 0, 5, 8}, {75, 10, 5, -3, 8}, {75, 10, -5, -3, 8},
    {76, 3, 0, -6, 8}, {76, 2, 0, 0, 10}, {76, 3, 0, 5, 13},
    {77, 2, 0, -6, 19.5f}, {77, 2, 0, 0, 22.5f}, {77, 2, 0, 6, 25.5f},
    {78, 20, 0, 5, 28}, {78, 21, 0, 5, 28}, {78, 22, 0, 5, 28}, {78, 23, 0, 5, 28},
    {79, 11, 0, 5, 0},
};
// clang-format on

constexpr float kEnemyRadius[24] = {0.8f, 0.8f, 0.8f,  0.8f, 0.8f, 0.8f, 0.8f, 0.8f,
                                    0.8f, 1.5f, 1.5f,  2.0f, 0.8f, 1.5f, 1.5f, 1.0f,
                                    1.0f, 0.8f, 1.25f, 0.8f, 0.8f, 1.0f, 1.5f, 0.8f};

struct PickupRow {
    int room;
    float x, y, z;
};

// clang-format off
const PickupRow kPickups[] = {
    {1, 0, 0.5f, 0}, {2, -1, 0, -6}, {2, 3, 0, -2}, {4, -6, 0.5f, 6}, {5, 5, 0, -9},
    {8, 0, 0, 0}, {12, 0, 0, 0}, {13, -5, 0, 2}, {14, -9, 0.5f, 4}, {18, 0, 0, 0},
    {25, -3, 0.5f, 1}, {26, -8, 0, -13}, {28, -13, 0.5f, -5}, {29, 0, 0, 0}, {30, -4, 0, 7},
    {31, 0, 0.5f, 0}, {33, -5, 0.5f, -7}, {36, 0, 0, 0}, {37, -5, 0, -2}, {38, -8, 0, -10},
    {39, -10, 0.5f, 7}, {41, 8, 0, -4}, {42, -8, 0, -4}, {43, 9, 0, 4}, {44, -8, 0, 0},
    {45, 0, 0, 0}, {47, 0, 0, 0}, {49, 4, 0, 10}, {53, 0, 0.5f, 0}, {54, 0, 0, 0},
    {55, 3, 1, 3}, {55, -9.5f, 0, 4.5f}, {56, -9, 0, -1}, {60, 7, 0, -1}, {61, 0, 0, 0},
    {64, -9, 0.5f, 9}, {67, 0, 0, 0}, {72, 7, 0, 5}, {73, 0, 0, 0}, {74, 0, 0, 0},
};
// clang-format on

struct StartRow {
    int room;
    float x, y, z;
};

// clang-format off
const StartRow kStarts[] = {
    {1, 0, 0, -8},  {12, 0, 0, -8}, {24, 0, 0, -8},  {33, 0, 0, -8}, {47, 0, 0, -8},
    {50, 0, 0, -8}, {51, 0, 0, -8}, {52, 0, 0, -8},  {58, 0, 0, -8}, {8, 0, 0, 8},
    {36, 8, 0, 0},  {45, -8, 0, 0}, {78, 0, 28, -5}, {79, 0, 0, -5},
    // The story puts the player back at the centre of a guardian's room once it is beaten.
    {8, 0, 0, 0},   {12, 0, 0, 0},  {36, 0, 0, 0},   {45, 0, 0, 0},  {47, 0, 0, 0},
};
// clang-format on

Point EdgePoint(Side side, float offset, float inset) {
    float e = kRoomHalf - inset;
    switch (side) {
        case kSidePlusX:
            return {e, 0, offset};
        case kSideMinusX:
            return {-e, 0, offset};
        case kSidePlusZ:
            return {offset, 0, e};
        case kSideMinusZ:
            return {offset, 0, -e};
    }
    return {0, 0, 0};
}

bool PillarClear(const Pillar& p, const RoomDesign& room) {
    for (const Placement& pl : room.placements) {
        float dx = std::max(std::fabs(pl.at.x - p.x) - p.half, 0.0f);
        float dz = std::max(std::fabs(pl.at.z - p.z) - p.half, 0.0f);
        if (std::sqrt(dx * dx + dz * dz) < pl.radius + 1.0f) return false;
    }
    // Keep the lanes from every passage to the centre clear, and a stretch of wall between a
    // column and an opening.
    for (const Passage& ps : room.passages) {
        bool alongX = ps.side == kSidePlusX || ps.side == kSideMinusX;
        float across = alongX ? p.z : p.x;
        if (std::fabs(across - ps.offset) < p.half + kPassageHalfWidth + 2.5f) return false;
    }
    return std::fabs(p.x) - p.half > 3.0f || std::fabs(p.z) - p.half > 3.0f;
}

// Columns stand in the corners of a room, against both walls: a free-standing pillar, or one
// with a gap behind it, would come between the follow camera and the player as the camera is
// swung round, and a column standing out from a single wall hides a player who walks along it.
// A corner column wider than 1.5 hides a player on one of its sides from a camera on the other.
std::vector<Pillar> PillarCandidates(int room) {
    static const float kHalf[3] = {0.75f, 0.6f, 0.5f};
    const float half = kHalf[room % 3];
    const float at = kRoomHalf - half;
    return {{-at, -at, half}, {at, -at, half}, {-at, at, half}, {at, at, half}};
}

RoomDesign BuildDesign(int mapIndex) {
    RoomDesign d;
    d.mapIndex = mapIndex;
    d.room = RoomOfMap(mapIndex);
    d.baseName = MapBaseName(mapIndex);
    d.area = AreaOfRoom(d.room);
    d.tower = d.room >= 75 && d.room <= 78;
    int cell = CellOfRoom(d.room);
    if (cell >= 0) {
        for (Side side : kSides) {
            for (bool upper : {false, true}) {
                int target = ExitCell(cell, side, upper);
                int other = RoomInCell(target);
                if (other == kNoRoom || !Joined(d.room, other)) continue;
                float offset = PassageOffset(d.room, other);
                Point edge = EdgePoint(side, offset, 0.0f);
                float height = FloorHeight(d.room, edge.x, edge.z);
                if ((height > kUpperFloorHeight) != upper) continue;
                d.passages.push_back({side, offset, height, other});
            }
        }
    }
    for (const SpawnRow& s : kSpawns)
        if (s.room == d.room)
            d.placements.push_back({{s.x, s.y, s.z}, kEnemyRadius[s.kind], "enemy"});
    for (const PickupRow& p : kPickups)
        if (p.room == d.room) d.placements.push_back({{p.x, p.y, p.z}, 1.0f, "pickup"});
    for (const StartRow& s : kStarts)
        if (s.room == d.room) d.placements.push_back({{s.x, s.y, s.z}, 0.4f, "start point"});
    for (const Passage& p : d.passages) {
        Point at = EdgePoint(p.side, p.offset, 2.0f);
        at.y = p.height;
        d.placements.push_back({at, 0.4f, "entrance"});
    }
    bool bossRoom = d.room == 50 || d.room == 51 || d.room == 52 || d.room == 78;
    if (!d.tower && !bossRoom && d.room <= 79)
        for (const Pillar& p : PillarCandidates(d.room))
            if (PillarClear(p, d)) d.pillars.push_back(p);
    return d;
}

}  // namespace

std::vector<int> SpawnedKinds(int room) {
    std::vector<int> kinds;
    for (const SpawnRow& s : kSpawns)
        if (s.room == room && std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end())
            kinds.push_back(s.kind);
    return kinds;
}

int RoomInCell(int cell) {
    if (cell < 0 || cell >= kGridCells) return kNoRoom;
    return kGrid[static_cast<size_t>(cell)];
}

int CellOfRoom(int room) {
    for (int cell = 0; cell < kGridCells; ++cell)
        if (kGrid[static_cast<size_t>(cell)] == room) return cell;
    return -1;
}

Side Opposite(Side side) {
    switch (side) {
        case kSidePlusX:
            return kSideMinusX;
        case kSideMinusX:
            return kSidePlusX;
        case kSidePlusZ:
            return kSideMinusZ;
        case kSideMinusZ:
            return kSidePlusZ;
    }
    return side;
}

const char* SideName(Side side) {
    static const char* const kNames[] = {"+x", "-x", "+z", "-z"};
    return kNames[side];
}

int ExitCell(int cell, Side side, bool upper) {
    int c = cell % kFloorCells;
    int column = c % kGridColumns;
    // An exit over the left or right end of a grid row runs into the next row: no room there.
    if (side == kSidePlusX && column == kGridColumns - 1) return -1;
    if (side == kSideMinusX && column == 0) return -1;
    switch (side) {
        case kSidePlusX:
            return upper ? c + 109 : c + 1;
        case kSideMinusX:
            return upper ? c + 107 : c - 1;
        case kSidePlusZ:
            return upper ? c + 99 : c - 9;
        case kSideMinusZ:
            return upper ? c + 117 : c + 9;
    }
    return -1;
}

float FloorHeight(int room, float x, float z) {
    switch (room) {
        case 55: {
            // A low dais with gentle slopes all round, clear of the enemy put at (0, -7) on the
            // ground.
            float dx = std::max({2.5f - x, x - 7.5f, 0.0f});
            float dz = std::max({-5.0f - z, z - 5.0f, 0.0f});
            return Clamp(1.0f - std::max(dx, dz) / 2.5f, 0.0f, 1.0f);
        }
        case 63:
            return Clamp(0.5f * x + 2.0f, 0.0f, 8.0f);
        case 65:
            return Clamp(-0.5f * x + 2.0f, 0.0f, 8.0f);
        case 75:
            return 8.0f;
        case 76:
            // Through the places of its three enemies, no steeper than the camera can ride.
            return Piecewise(z, {{-6, 8}, {0, 10}, {5, 13}});
        case 77:
            return Piecewise(z, {{-12.5f, 13}, {-7.5f, 18.75f}, {7.5f, 26.25f}, {10, 28}});
        case 78:
            return 28.0f;
        default:
            return 0.0f;
    }
}

std::string MapBaseName(int mapIndex) {
    if (mapIndex == 78) return "obj/map/p";
    char name[32];
    std::snprintf(name, sizeof name, "obj/map/06/%02d", mapIndex + 1);
    return name;
}

Area AreaOfRoom(int room) {
    if ((room >= 32 && room <= 34) || (room >= 41 && room <= 43) || (room >= 50 && room <= 52))
        return kAreaB;
    if (room >= 56 && room != 79 && room != 80) return kAreaC;
    return kAreaA;
}

const std::vector<RoomDesign>& AllRooms() {
    static const std::vector<RoomDesign> rooms = [] {
        std::vector<RoomDesign> all;
        for (int i = 0; i < kMapCount; ++i)
            all.push_back(BuildDesign(i));
        return all;
    }();
    return rooms;
}

const RoomDesign& RoomByMap(int mapIndex) {
    return AllRooms().at(static_cast<size_t>(mapIndex));
}

const std::vector<int>& OverlayRooms() {
    static const std::vector<int> rooms = {1, 5, 6, 7, 16, 17, 25, 27, 28, 35, 37, 44, 50, 52, 81};
    return rooms;
}

const Passage* FindPassage(const RoomDesign& room, Side side, bool upper) {
    for (const Passage& p : room.passages)
        if (p.side == side && (p.height > kUpperFloorHeight) == upper) return &p;
    return nullptr;
}

const std::vector<NamedPassage>& NamedPassages() {
    return kNamed;
}

}  // namespace models
