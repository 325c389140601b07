#pragma once
// What a room holds when it is entered: its pickups and up to three enemies, by how often the
// room was left before, the difficulty, the character and the run's defeats; and the clearing of
// what the room before held.

// The enemies of a room in slot order, each kind -1 for an empty slot.
struct RoomSpawn {
    int kind;
    float x, y, z;
    bool aura;  // a boss, marked by its spinning aura
};

// What `room` spawns into slots 1-3 at `visits` and `difficulty` (g_practiceEnemyKind for the
// practice room).
void FindRoomSpawns(int room, int visits, int difficulty, RoomSpawn spawns[3]);

// Places the pickups and spawns the enemies of the room in g_currentCell, turned to the player.
void PopulateRoom();
// The player's transient state, effect slots 7-99, the sword trails and the enemy slots cleared
// for the next room.
void ClearRoomActors();
