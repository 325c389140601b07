#pragma once
// The screen fade of the 3D scenes: overlay sprite 19 drawn full-screen with the multiply blend,
// its brightness level stepping between 0 (black) and 255 (unchanged).

constexpr int kFadeComplete = 100;  // the fade had already finished: this call ended it
constexpr int kFadeMidpoint = 50;   // the level is now exactly 128

extern int g_fadeActive;  // 1 while a fade runs
extern int g_fadeLevel;   // brightness 0..255

// direction 1 fades out (darkens), 0 fades in; step is the level change of this call.
int StepScreenFade(int direction, int step);
