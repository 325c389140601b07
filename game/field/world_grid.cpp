#include "field/world_grid.h"

#include <algorithm>

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/scene_root.h"
#include "field/field_scene.h"
#include "field/room_pickups.h"
#include "run/run_state.h"

RoomRecord g_roomRecords[kRoomCount] = {};

// clang-format off
const uint8_t g_worldGrid[kCellCount] = {
    // floor 0
     79, 100, 100, 100,  74, 100, 100, 100, 100,
    100, 100, 100, 100,  73, 100, 100, 100, 100,
    100, 100,  68,  69,  70,  71,  72, 100, 100,
    100,  61,  62,  63,  64,  65,  66,  67, 100,
    100, 100,  56,  57,  58,  59,  60, 100, 100,
     47,  48,  49,  50,  51,  52,  53,  54,  55,
     38,  39,  40,  41,  42,  43,  44,  45,  46,
     29,  30,  31,  32,  33,  34,  35,  36,  37,
     20,  21,  22,  23,  24,  25,  26,  27,  28,
     11,  12,  13,  14,  15,  16,  17,  18,  19,
      2,   3,   4,   5,   6,   7,   8,   9,  10,
    100, 100, 100, 100,   1, 100, 100, 100, 100,
    // floor 1
    100, 100, 100, 100,  78, 100, 100, 100, 100,
    100, 100, 100, 100,  77, 100, 100, 100, 100,
    100, 100, 100, 100,  76, 100, 100, 100, 100,
    100, 100, 100,  63,  75,  65, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100,
};
// clang-format on

int g_currentCell = 0;
int g_previousCell = 0;

namespace {

// The cell steps of each side, to the lower and to the upper floor.
constexpr int kCellSteps[kSideCount][2] = {{1, 109}, {-1, 107}, {-9, 99}, {9, 117}};

// Holds the player as at a wall: the first axis beyond the edge is set back onto it.
void HoldAtEdge(Actor& player) {
    D3DVECTOR& p = player.pos;
    if (p.x > kRoomEdge) {
        p.x = kRoomEdge;
    } else if (p.x < -kRoomEdge) {
        p.x = -kRoomEdge;
    } else if (p.z > kRoomEdge) {
        p.z = kRoomEdge;
    } else if (p.z < -kRoomEdge) {
        p.z = -kRoomEdge;
    }
    PlacePlayerFrame(player);
}

bool AnyEnemyActive() {
    return g_actors[1].active || g_actors[2].active || g_actors[3].active;
}

bool ExitsClosedForNow() {
    return g_comboRecordState > 0 || g_comboPlayState > 0 || g_pickupTaken[0] != 0 ||
           g_pickupTaken[1] != 0;
}

void CountVisit(int room) {
    if (room < 0 || room >= kRoomCount) return;
    g_roomRecords[room].visits = std::min(g_roomRecords[room].visits + 1, kMaxVisits);
}

// The guardian rooms whose boss still stands: rooms never left.
int GuardiansLeft() {
    constexpr int kGuardianRooms[] = {8, 12, 36, 45, 47};
    int count = 0;
    for (int room : kGuardianRooms)
        if (g_roomRecords[room].visits == 0) count += 1;
    return count;
}

enum Lock : int {
    kLockFiveGuardians,
    kLockFourGuardians,
    kLockThreeGuardians,
    kLockTwoGuardians,
    kLockOneGuardian,
    kLockNotCharacter2,
    kLockNotCharacter0,
    kLockCharacter0Or1,
    kLockNotCharacter1,
};

using LockTest = bool (*)();
constexpr LockTest kLockTests[] = {
    [] { return GuardiansLeft() == 5; },
    [] { return GuardiansLeft() >= 4; },
    [] { return GuardiansLeft() >= 3; },
    [] { return GuardiansLeft() >= 2; },
    [] { return GuardiansLeft() >= 1; },
    [] { return g_playerCharacter != 2; },
    [] { return g_playerCharacter != 0; },
    [] { return g_playerCharacter == 0 || g_playerCharacter == 1; },
    [] { return g_playerCharacter != 1; },
};

struct LockRule {
    int room;
    RoomSide side;
    Lock lock;
};

constexpr LockRule kLockRules[] = {
    {4, kSideMinusX, kLockFiveGuardians},   {3, kSidePlusX, kLockFiveGuardians},
    {17, kSideMinusX, kLockFourGuardians},  {16, kSidePlusX, kLockFourGuardians},
    {29, kSideMinusZ, kLockFourGuardians},  {20, kSidePlusZ, kLockFourGuardians},
    {33, kSideMinusZ, kLockThreeGuardians}, {39, kSideMinusZ, kLockThreeGuardians},
    {24, kSidePlusZ, kLockThreeGuardians},  {30, kSidePlusZ, kLockThreeGuardians},
    {28, kSideMinusZ, kLockTwoGuardians},   {19, kSidePlusZ, kLockTwoGuardians},
    {55, kSideMinusX, kLockOneGuardian},    {54, kSidePlusX, kLockOneGuardian},
    {54, kSideMinusX, kLockNotCharacter2},  {53, kSidePlusX, kLockNotCharacter2},
    {50, kSideMinusZ, kLockNotCharacter0},  {41, kSidePlusZ, kLockNotCharacter0},
    {33, kSideMinusX, kLockNotCharacter0},  {32, kSidePlusX, kLockNotCharacter0},
    {51, kSideMinusZ, kLockCharacter0Or1},  {42, kSideMinusZ, kLockCharacter0Or1},
    {33, kSidePlusZ, kLockCharacter0Or1},   {42, kSidePlusZ, kLockCharacter0Or1},
    {52, kSideMinusZ, kLockNotCharacter1},  {43, kSidePlusZ, kLockNotCharacter1},
    {34, kSideMinusX, kLockNotCharacter1},  {33, kSidePlusX, kLockNotCharacter1},
};

}  // namespace

bool IsBeyond(const D3DVECTOR& p, RoomSide side, float limit) {
    switch (side) {
        case kSidePlusX:
            return p.x > limit;
        case kSideMinusX:
            return p.x < -limit;
        case kSidePlusZ:
            return p.z > limit;
        case kSideMinusZ:
            return p.z < -limit;
        default:
            return false;
    }
}

RoomSide CrossedEdge(const D3DVECTOR& p) {
    for (int side = 0; side < kSideCount; ++side)
        if (IsBeyond(p, static_cast<RoomSide>(side), kRoomEdge)) return static_cast<RoomSide>(side);
    return kSideCount;
}

bool IsGridRoom(int room) {
    return room >= 1 && room <= 79;
}

void PlacePlayerFrame(Actor& player) {
    player.frame->SetPosition(g_sceneFrame, player.pos.x, player.pos.y, player.pos.z);
}

int RoomOfCell(int cell) {
    if (cell < 0 || cell >= kCellCount) return kNoRoom;
    return g_worldGrid[cell];
}

int FindExitCell(const uint8_t* grid, int cell, float x, float y, float z) {
    const RoomSide side = CrossedEdge({x, y, z});
    if (side == kSideCount) return kNoEdgeCrossed;
    if (cell < 0 || cell >= kCellCount) return kClosedEdge;
    const int c = cell % kFloorCells;
    const int column = c % kGridColumns;
    if (side == kSidePlusX && column == kGridColumns - 1) return kClosedEdge;
    if (side == kSideMinusX && column == 0) return kClosedEdge;
    const int next = c + kCellSteps[side][y > kUpperFloorHeight ? 1 : 0];
    if (next < 0 || next >= kCellCount || !IsGridRoom(grid[next])) return kClosedEdge;
    return next;
}

void CheckRoomExit() {
    Actor& player = g_actors[0];
    if (!player.frame) return;
    ClampAtLockedExits();
    if (AnyEnemyActive()) {
        HoldAtEdge(player);
        return;
    }
    if (ExitsClosedForNow()) return;
    const int next =
        FindExitCell(g_worldGrid, g_currentCell, player.pos.x, player.pos.y, player.pos.z);
    if (next == kNoEdgeCrossed) return;
    if (next == kClosedEdge) {
        HoldAtEdge(player);
        return;
    }
    g_previousCell = g_currentCell;
    g_currentCell = next;
    g_gameSubState = kSubFadeOut;
    CountVisit(RoomOfCell(g_previousCell));
}

void ClampAtLockedExits() {
    Actor& player = g_actors[0];
    if (!player.frame) return;
    const int room = RoomOfCell(g_currentCell);
    bool locked = false;
    for (const LockRule& rule : kLockRules)
        if (rule.room == room && IsBeyond(player.pos, rule.side, kPassageDepth) &&
            kLockTests[rule.lock]())
            locked = true;
    if (!locked) return;
    player.pos.x = std::clamp(player.pos.x, -kRoomEdge, kRoomEdge);
    player.pos.z = std::clamp(player.pos.z, -kRoomEdge, kRoomEdge);
    PlacePlayerFrame(player);
}
