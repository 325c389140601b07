#pragma once
// The grid of rooms, the per-room records of the story and the pickups, and the exits out of a
// room.
#include <cstdint>

#include "actors/actor.h"
#include "d3d/d3d.h"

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
constexpr int kGridColumns = 9;
constexpr int kFloorCells = 108;
constexpr int kCellCount = 216;
constexpr int kNoRoom = 100;
constexpr int kMaxVisits = 5;
// Above this height an exit leads to the upper floor.
constexpr float kUpperFloorHeight = 7.0f;
extern const uint8_t g_worldGrid[kCellCount];
extern int g_currentCell;
extern int g_previousCell;

// The room number of `cell`, or kNoRoom for a cell outside the grid.
int RoomOfCell(int cell);

// What an exit test finds at a position of the room in `cell`.
constexpr int kNoEdgeCrossed = -1;
constexpr int kClosedEdge = -2;
// The cell the player at (x, y, z) leaves for over the room's edge in `grid`: kNoEdgeCrossed
// inside the room; kClosedEdge when the cell lies outside the grid, past the end of its row or
// holds no room.
int FindExitCell(const uint8_t* grid, int cell, float x, float y, float z);

// Once per tick after the collision: holds the player at closed and locked exits, or starts the
// fade-out towards the neighbouring cell.
void CheckRoomExit();
// Holds the player inside the room at an exit that is locked for the story or the character.
void ClampAtLockedExits();

// How far a room's edges lie from its centre: beyond them the player has crossed an edge.
constexpr float kRoomEdge = 15.0f;
// How deep into a passage the player stands when its lock or its cut-scene applies.
constexpr float kPassageDepth = 11.0f;

// The room edges, in the order every edge test takes them: +x leads to the next column, -x to
// the previous one, +z to the previous row and -z to the next row.
enum RoomSide : int { kSidePlusX, kSideMinusX, kSidePlusZ, kSideMinusZ, kSideCount };

// True when `p` lies more than `limit` beyond the room's centre towards `side`.
bool IsBeyond(const D3DVECTOR& p, RoomSide side, float limit);
// The first room edge `p` lies beyond, or kSideCount inside the room.
RoomSide CrossedEdge(const D3DVECTOR& p);
// Rooms 1-79 lie on the grid; the others are story maps.
bool IsGridRoom(int room);
// The player's frame at its recorded position.
void PlacePlayerFrame(Actor& player);
