#pragma once
// Entering a room: the walk on through the passage, the room's story event or its enemies and
// pickups, the area music, the settled camera and the door or warp cut-scene of the passage.

// The entry sequence of the room in g_currentCell, run when the fade-out has ended.
void EnterRoom();
// Walks the player on through the passage it left by, over the old room's floors.
void WalkPlayerThroughExit();
void PlacePlayerAtEntrance();
// Switches the music when the room belongs to another area than the one left.
void SelectAreaMusic();
// Starts the door or warp cut-scene of the passage the player came through; false when one
// started.
bool StartEntryDoorScene();
