#pragma once
// The resets of the game's tables at start-up and for a new game, and the release of everything
// the game created.

// Empties the object tables and reads the sword table; called once before any graphics object.
bool ResetObjectTables();
// Resets the player, the world and the run's counters, then reads the save and combo files.
bool StartNewGame();
// Releases every object the game created; safe to run more than once.
void ReleaseGameResources();
