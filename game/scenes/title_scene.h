#pragma once
// The title scene.

// 1 while a practice run is played.
extern int g_practiceMode;
