#pragma once
// The options file "dat/opt.dat", read once at start-up.

extern int g_difficulty;
extern int g_screenMode;
extern int g_shadowType;
extern int g_textureType;
extern int g_lightmapOn;
extern int g_soundOption;
extern int g_screenWidth;
extern int g_screenHeight;

// Reads the six options and sets the display size; always true.
bool LoadOptions();
