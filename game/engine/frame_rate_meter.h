#pragma once
// The frame-rate meter of the 3D scenes: while F is held, rendered frames are counted per second;
// after the release the highest and lowest counts are shown.

extern int g_fpsKey;               // the virtual key that starts a measurement
extern int g_fpsMeasuring;         // 1 while a measurement runs
extern unsigned g_fpsSecondStart;  // timeGetTime at the start of the current window
extern int g_fpsFrames;            // frames counted in the current window
extern int g_fpsMax;               // highest count of a completed window
extern int g_fpsMin;               // lowest count of a completed window (starts at 100)

// Called once per rendered frame, after the render.
bool UpdateFrameRateMeter();
