// Placeholder until this topic is built: a room is entered without pickups or enemies.
#include "field/room_population.h"

void FindRoomSpawns(int, int, int, RoomSpawn spawns[3]) {
    for (int slot = 0; slot < 3; ++slot)
        spawns[slot] = RoomSpawn{-1, 0.0f, 0.0f, 0.0f, false};
}

void PopulateRoom() {}
