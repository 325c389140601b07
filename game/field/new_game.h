#pragma once
// The resets of the game's tables at start-up and the release of everything the game created.

// Empties the object tables and reads the sword table; called once before any graphics object.
bool ResetObjectTables();
// Releases every object the game created; safe to run more than once.
void ReleaseGameResources();
