#pragma once
// The world the rooms are built for: the grid of rooms on two floors, which edges of each room
// are open passages (at what position and height), the floor heights of every room, and the
// points where actors are placed, which must stand on floor and stay clear of pillars.
#include <optional>
#include <string>
#include <vector>

namespace models {

constexpr int kGridColumns = 9;
constexpr int kGridRows = 12;
constexpr int kFloorCells = kGridColumns * kGridRows;  // 108
constexpr int kGridCells = 2 * kFloorCells;
constexpr int kNoRoom = 100;
constexpr int kMapCount = 81;
constexpr float kRoomHalf = 15.0f;
// Above this height an exit leads to the upper floor of the grid.
constexpr float kUpperFloorHeight = 7.0f;
// Passages are this wide, centred on their offset along the edge.
constexpr float kPassageHalfWidth = 3.0f;
// How far the floor of the actor collision runs on beyond an open passage: the walk through the
// exit goes on for up to 500 steps of the walking speed (0.06), that is 30 units.
constexpr float kWalkThroughLength = 32.0f;

// The room number in a grid cell (kNoRoom for an empty cell or a cell outside the grid).
int RoomInCell(int cell);
// The floor-0 cell of a room (rooms 75-78 have floor-1 cells only), or -1.
int CellOfRoom(int room);

enum Side { kSidePlusX, kSideMinusX, kSidePlusZ, kSideMinusZ };
constexpr Side kSides[4] = {kSidePlusX, kSideMinusX, kSidePlusZ, kSideMinusZ};
Side Opposite(Side side);
const char* SideName(Side side);

// The cell an exit over `side` of `cell` leads to, as the game computes it (c = cell mod 108;
// `upper` for an exit above height 7). May lie outside 0..215.
int ExitCell(int cell, Side side, bool upper);

enum Area { kAreaA, kAreaB, kAreaC };

struct Passage {
    Side side;
    float offset;  // centre along the edge: z for the x sides, x for the z sides
    float height;  // floor height across the opening
    int toRoom;
};

struct Point {
    float x, y, z;
};

// A place where the game puts an actor or a pickup; `radius` is the space it needs around it.
struct Placement {
    Point at;
    float radius;
    std::string what;
};

// A square column of side 2 * half in a corner of the room, against both walls.
struct Pillar {
    float x, z, half;
};

struct RoomDesign {
    int mapIndex;
    int room;  // 1-79; 80 and 81 for the two story maps
    std::string baseName;
    Area area;
    bool tower;  // rooms 75-78: the climb to the last room
    std::vector<Passage> passages;
    std::vector<Pillar> pillars;
    std::vector<Placement> placements;
};

// The floor height of a room at (x, z): flat at 0 except the raised and climbing rooms. The
// function is linear between the points of the floor grid, so the floor faces follow it exactly.
float FloorHeight(int room, float x, float z);
// The floor grid: 12 x 12 tiles of 2.5 units over the room.
constexpr int kFloorTiles = 12;
constexpr float kTileSize = 2.0f * kRoomHalf / kFloorTiles;

// The enemy kinds the room population puts into a room, over all visits and difficulties, in
// the order of their first spawn.
std::vector<int> SpawnedKinds(int room);

// The base name of a map index ("obj/map/06/01" ... with "obj/map/p" for index 78).
std::string MapBaseName(int mapIndex);
// The room of a map index (index + 1).
inline int RoomOfMap(int mapIndex) {
    return mapIndex + 1;
}
Area AreaOfRoom(int room);

// Every map index 0-80.
const std::vector<RoomDesign>& AllRooms();
const RoomDesign& RoomByMap(int mapIndex);

// The rooms whose overlay layer the game loads (map index + 1 of the records that set it).
const std::vector<int>& OverlayRooms();

// Whether the two rooms are joined by an open passage over `side` of `from`.
const Passage* FindPassage(const RoomDesign& room, Side side, bool upper);

// The passages the game's exit locks and door scenes name; each must be open in both rooms.
struct NamedPassage {
    int a, b;
};
const std::vector<NamedPassage>& NamedPassages();

}  // namespace models
