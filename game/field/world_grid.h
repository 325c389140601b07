#pragma once
// The grid of rooms, the per-room records of the story and the pickups, and the room transitions.
#include <cstdint>

// One record per room number, 20 bytes.
struct RoomRecord {
    uint8_t overlayOn;       // 1: the room's overlay layer is loaded and placed
    int32_t visits;          // times the player has left the room, held at 5
    int32_t pickupTaken[2];  // non-zero once the room's first or second pickup is collected
    int32_t eventDone;  // story stage: 0 nothing yet, 1 first event seen, 2 boss beaten (78: 4)
};
static_assert(sizeof(RoomRecord) == 20);

constexpr int kRoomCount = 82;
extern RoomRecord g_roomRecords[kRoomCount];

// Two floors of 12 rows by 9 columns; cell = floor * 108 + row * 9 + column; 100 = no room.
constexpr int kCellCount = 216;
constexpr int kNoRoom = 100;
extern const uint8_t g_worldGrid[kCellCount];
extern int g_currentCell;
extern int g_previousCell;

// The room number of `cell`, or kNoRoom for a cell outside the grid.
int RoomOfCell(int cell);

void CheckRoomExit();
void EnterRoom();
void ClearRoomActors();
void PlacePlayerAtEntrance();
