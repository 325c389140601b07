#pragma once
// The title scene.

// 1 while a practice run is played.
extern int g_practiceMode;
// Set once the game objects have been created in this run of the program.
extern int g_gameObjectsCreated;
