#pragma once
// The resets of the game's tables at start-up and for a new game, the release of everything the
// game created, and the picture scenes' reset for a program started again in the same process.

// Empties the object tables and reads the sword table; called once before any graphics object.
bool ResetObjectTables();
// Resets the player, the world and the run's counters, then reads the save and combo files.
bool StartNewGame();
// Releases every object the game created; safe to run more than once.
void ReleaseGameResources();

// Each picture scene back at its program-start state: its step, phase and last-frame time.
void ResetTitleScene();
void ResetSelectScene();
void ResetGameOverScene();
void ResetEndingScene();
void ResetStaffRollScene();
// Every picture scene, the effects and the 20 slots at their program-start state, for a program
// started again in the same process (as the tests do); what a slot still holds is released.
void ResetPictureScenes();
