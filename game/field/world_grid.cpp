// Placeholder until this topic is built: the exits stay closed (the player is held inside the
// room), entering a room loads its map and places the player at its entrance, and the room holds
// no enemies.
#include "field/world_grid.h"

#include "actors/actor.h"
#include "engine/scene_root.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"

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

int RoomOfCell(int cell) {
    if (cell < 0 || cell >= kCellCount) return kNoRoom;
    return g_worldGrid[cell];
}

void CheckRoomExit() {
    Actor& player = g_actors[0];
    if (!player.active || !player.frame) return;
    D3DVECTOR& p = player.pos;
    if (p.x > 15) {
        p.x = 15;
    } else if (p.x < -15) {
        p.x = -15;
    } else if (p.z > 15) {
        p.z = 15;
    } else if (p.z < -15) {
        p.z = -15;
    } else {
        return;
    }
    player.frame->SetPosition(g_sceneFrame, p.x, p.y, p.z);
}

void EnterRoom() {
    int room = RoomOfCell(g_currentCell);
    if (room >= 1 && room <= 79) LoadMap(room - 1);
    PlacePlayerAtEntrance();
    g_cameraBody.followDistance = 6.0f;
    g_cameraBody.minHeight = 3.0f;
}

void ClearRoomActors() {}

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
    if (p.x > 15) {
        p.x = -13;
    } else if (p.x < -15) {
        p.x = 13;
    } else if (p.z > 15) {
        p.z = -13;
    } else if (p.z < -15) {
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
    player.frame->SetPosition(g_sceneFrame, player.pos.x, player.pos.y, player.pos.z);
    player.prevPos = player.pos;
    g_cameraFrame->SetPosition(player.frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < 1000; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
}
