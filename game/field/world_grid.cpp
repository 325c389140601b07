// Placeholder until this topic is built: the exits stay closed (the player is held inside the
// room) and entering a room loads its map with the player where it stands.
#include "field/world_grid.h"

#include "actors/actor.h"
#include "engine/scene_root.h"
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
}

void ClearRoomActors() {}

void PlacePlayerAtEntrance() {}
