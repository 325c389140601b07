#include "field/world_grid.h"

#include <algorithm>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/combo_files.h"
#include "actors/enemy_spawning.h"
#include "actors/move_set_char0.h"
#include "effects/effect_pool.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/room_pickups.h"
#include "field/room_population.h"
#include "run/run_state.h"
#include "scenes/door_scene.h"
#include "scenes/event_scene.h"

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

constexpr float kRoomEdge = 15.0f;
// How deep into a passage the player stands when its lock or its cut-scene applies.
constexpr float kPassageDepth = 11.0f;
constexpr int kWalkThroughSteps = 500;
constexpr int kCameraSettleSteps = 1000;
constexpr int kTrailRetractSteps = 100;
constexpr int kTrailRetracting = 4;
constexpr int kFirstTrailSlot = 5;
constexpr unsigned kAreaMusicRepeats = 60000;

// The room edges, in the order every edge test takes them: +x leads to the next column, -x to
// the previous one, +z to the previous row and -z to the next row.
enum Side : int { kSidePlusX, kSideMinusX, kSidePlusZ, kSideMinusZ, kSideCount };

bool IsBeyond(const D3DVECTOR& p, Side side, float limit) {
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

// The first room edge `p` lies beyond, or kSideCount inside the room.
Side CrossedEdge(const D3DVECTOR& p) {
    for (int side = 0; side < kSideCount; ++side)
        if (IsBeyond(p, static_cast<Side>(side), kRoomEdge)) return static_cast<Side>(side);
    return kSideCount;
}

bool IsGridRoom(int room) {
    return room >= 1 && room <= 79;
}

// The cell steps of each side, to the lower and to the upper floor.
constexpr int kCellSteps[kSideCount][2] = {{1, 109}, {-1, 107}, {-9, 99}, {9, 117}};

void PlacePlayerFrame(Actor& player) {
    player.frame->SetPosition(g_sceneFrame, player.pos.x, player.pos.y, player.pos.z);
}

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
    Side side;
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

// The boss rooms whose first entry plays their story event instead of the room.
struct BossEvent {
    int room;
    int event;
};

constexpr BossEvent kBossEvents[] = {
    {24, 1},  {12, 2},  {47, 4},  {36, 6},  {45, 8},  {8, 10},
    {33, 12}, {51, 13}, {52, 15}, {50, 17}, {78, 20},
};

bool StartBossEvent(int room) {
    for (const BossEvent& boss : kBossEvents) {
        if (boss.room != room) continue;
        if (g_roomRecords[room].visits != 0 || g_roomRecords[room].eventDone != 0) return false;
        StartEvent(boss.event);
        return true;
    }
    return false;
}

// The cut-scene played on arrival through a passage: the room entered and the side the player
// stands at.
struct EntryScene {
    int room;
    Side side;
    int scene;
};

constexpr int kWarp0 = 16;
constexpr int kWarp1 = 17;
constexpr int kWarp2 = 18;
constexpr int kWarp3 = 19;
constexpr int kWarp4 = 20;
constexpr int kWarp5 = 21;
constexpr int kWarp6 = 22;
constexpr int kDoor12 = 15;

constexpr EntryScene kEntryScenes[] = {
    {12, kSideMinusZ, kWarp0},  {17, kSideMinusZ, kWarp0},  {18, kSideMinusZ, kWarp0},
    {24, kSideMinusZ, kWarp0},  {47, kSideMinusZ, kWarp0},  {3, kSidePlusZ, kWarp0},
    {8, kSidePlusZ, kWarp0},    {9, kSidePlusZ, kWarp0},    {15, kSidePlusZ, kWarp0},
    {38, kSidePlusZ, kWarp0},   {21, kSideMinusX, kWarp0},  {24, kSideMinusX, kWarp0},
    {25, kSideMinusX, kWarp0},  {37, kSideMinusX, kWarp0},  {45, kSideMinusX, kWarp0},
    {20, kSidePlusX, kWarp0},   {23, kSidePlusX, kWarp0},   {24, kSidePlusX, kWarp0},
    {36, kSidePlusX, kWarp0},   {44, kSidePlusX, kWarp0},   {4, kSideMinusX, kWarp1},
    {3, kSidePlusX, kWarp1},    {17, kSideMinusX, kWarp2},  {16, kSidePlusX, kWarp2},
    {29, kSideMinusZ, kWarp2},  {20, kSidePlusZ, kWarp2},   {33, kSideMinusZ, kWarp3},
    {39, kSideMinusZ, kWarp3},  {24, kSidePlusZ, kWarp3},   {30, kSidePlusZ, kWarp3},
    {28, kSideMinusZ, kWarp4},  {19, kSidePlusZ, kWarp4},   {55, kSideMinusX, kWarp5},
    {54, kSidePlusX, kWarp5},   {54, kSideMinusX, kWarp6},  {53, kSidePlusX, kWarp6},
    {50, kSideMinusZ, kDoor12}, {41, kSidePlusZ, kDoor12},  {33, kSideMinusX, kDoor12},
    {32, kSidePlusX, kDoor12},  {51, kSideMinusZ, kDoor12}, {42, kSideMinusZ, kDoor12},
    {33, kSidePlusZ, kDoor12},  {42, kSidePlusZ, kDoor12},  {52, kSideMinusZ, kDoor12},
    {43, kSidePlusZ, kDoor12},  {34, kSideMinusX, kDoor12}, {33, kSidePlusX, kDoor12},
};

// The way the player's frame z axis points when walking on over each edge (the model faces
// its local -z, so it faces the way out).
constexpr D3DVECTOR kTravelAxes[kSideCount] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};

enum Area : int { kAreaA, kAreaB, kAreaC };

Area AreaOfRoom(int room) {
    if (room >= 56) return kAreaC;
    const bool inBlock =
        (room >= 32 && room <= 34) || (room >= 41 && room <= 43) || (room >= 50 && room <= 52);
    return inBlock ? kAreaB : kAreaA;
}

constexpr int kAreaMusic[] = {kMusicMemory, kMusicMemory2, kMusicDarkworld};

// Lets the sword trails retract in the old room and start afresh in the new one.
void RestartSwordTrails() {
    for (int slot = kFirstTrailSlot; slot <= kFirstTrailSlot + 1; ++slot)
        if (g_effects[slot].frame) g_effects[slot].state = kTrailRetracting;
    for (int step = 0; step < kTrailRetractSteps; ++step)
        UpdateEffects();
    for (int slot = kFirstTrailSlot; slot <= kFirstTrailSlot + 1; ++slot)
        if (g_effects[slot].frame) g_effects[slot].state = kEffectSpawned;
}

}  // namespace

int RoomOfCell(int cell) {
    if (cell < 0 || cell >= kCellCount) return kNoRoom;
    return g_worldGrid[cell];
}

int FindExitCell(const uint8_t* grid, int cell, float x, float y, float z) {
    const Side side = CrossedEdge({x, y, z});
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

void EnterRoom() {
    const int room = RoomOfCell(g_currentCell);
    WalkPlayerThroughExit();
    ClearRoomActors();
    if (IsGridRoom(room)) LoadMap(room - 1);
    if (IsGridRoom(room) && StartBossEvent(room)) {
        g_skillStage = 0;
        return;
    }
    PlacePlayerAtEntrance();
    PopulateRoom();
    SelectAreaMusic();
    g_cameraBody.followDistance = 6.0f;
    g_cameraBody.minHeight = 3.0f;
    if (StartEntryDoorScene()) g_skillStage = 0;
}

void WalkPlayerThroughExit() {
    Actor& player = g_actors[0];
    if (!player.frame) return;
    const Side side = CrossedEdge(player.pos);
    if (side != kSideCount) {
        const D3DVECTOR& axis = kTravelAxes[side];
        player.frame->SetOrientation(g_sceneFrame, axis.x, axis.y, axis.z, 0, 1, 0);
    }
    const int room = RoomOfCell(g_currentCell);
    for (int step = 0; step < kWalkThroughSteps; ++step) {
        if (room >= 3 && room <= 6) break;
        if (room == 7 && player.pos.y > -41.0f) break;
        player.frame->SetPosition(player.frame, 0, 0, -player.speed);
        player.prevPos = player.pos;
        player.frame->GetPosition(g_sceneFrame, &player.pos);
        MoveActor(&player, &g_actorFaces);
    }
}

void ClearRoomActors() {
    g_comboPlayState = 0;
    Actor& player = g_actors[0];
    player.animTime = 1.0f;
    player.action = kActIdle;
    if (player.animSet) player.animSet->SetTime(1.0f);
    g_holdCounterX = 0;
    g_holdCounterZ = 0;
    std::fill(std::begin(player.pressQueue), std::end(player.pressQueue), 0);
    player.command = 0;
    player.invulnTimer = 0;
    player.input = 0;
    player.inputHistory[0] = 0;
    for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
        ReleaseEffect(slot);
    RestartSwordTrails();
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
}

namespace {

// Where the player starts in a room instead of the edge it came over, and the way its frame's
// z axis points (the model faces the other way, towards the room's centre).
struct StartPoint {
    int room;
    bool firstVisitOnly;
    D3DVECTOR position;
    D3DVECTOR facing;
};

constexpr StartPoint kStartPoints[] = {
    {1, true, {0, 0, -8}, {0, 0, -1}},    {12, true, {0, 0, -8}, {0, 0, -1}},
    {24, true, {0, 0, -8}, {0, 0, -1}},   {33, true, {0, 0, -8}, {0, 0, -1}},
    {47, true, {0, 0, -8}, {0, 0, -1}},   {50, true, {0, 0, -8}, {0, 0, -1}},
    {51, true, {0, 0, -8}, {0, 0, -1}},   {52, true, {0, 0, -8}, {0, 0, -1}},
    {58, true, {0, 0, -8}, {0, 0, -1}},   {8, true, {0, 0, 8}, {0, 0, 1}},
    {36, true, {8, 0, 0}, {1, 0, 0}},     {45, true, {-8, 0, 0}, {-1, 0, 0}},
    {78, false, {0, 28, -5}, {0, 0, -1}}, {79, true, {0, 0, -5}, {0, 0, -1}},
};

void MoveToOppositeEdge(D3DVECTOR& p) {
    if (p.x > kRoomEdge) {
        p.x = -13;
    } else if (p.x < -kRoomEdge) {
        p.x = 13;
    } else if (p.z > kRoomEdge) {
        p.z = -13;
    } else if (p.z < -kRoomEdge) {
        p.z = 13;
    }
}

}  // namespace

void PlacePlayerAtEntrance() {
    Actor& player = g_actors[0];
    if (!player.frame) return;
    MoveToOppositeEdge(player.pos);
    const int room = RoomOfCell(g_currentCell);
    for (const StartPoint& start : kStartPoints) {
        if (start.room != room) continue;
        if (start.firstVisitOnly && g_roomRecords[room].visits != 0) continue;
        player.pos = start.position;
        player.frame->SetOrientation(g_sceneFrame, start.facing.x, start.facing.y, start.facing.z,
                                     0, 1, 0);
        break;
    }
    player.baseHeight = player.groundHeight = player.pos.y;
    PlacePlayerFrame(player);
    player.prevPos = player.pos;
    g_cameraFrame->SetPosition(player.frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < kCameraSettleSteps; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
}

void SelectAreaMusic() {
    if (g_sceneIndex != kSceneField) return;
    const Area area = AreaOfRoom(RoomOfCell(g_currentCell));
    if (area == AreaOfRoom(RoomOfCell(g_previousCell))) return;
    PlayMusicWithTransition(kAreaMusic[area], kAreaMusicRepeats);
}

bool StartEntryDoorScene() {
    const D3DVECTOR& p = g_actors[0].pos;
    const int room = RoomOfCell(g_currentCell);
    for (const EntryScene& entry : kEntryScenes) {
        if (entry.room != room || !IsBeyond(p, entry.side, kPassageDepth)) continue;
        StartDoorScene(entry.scene);
        return false;
    }
    return true;
}
