#pragma once
// The door and warp cut-scenes played when the player passes certain passages: a short
// letterboxed animation with its own camera and a sound, then the field again.

constexpr int kDoorSceneCount = 23;  // 0-15 doors, 16-22 warps
constexpr int kDoorFileBytes = 61;

extern const char g_doorAnimFiles[kDoorSceneCount][kDoorFileBytes];

// The animated camera frame of cut-scene `number`.
const char* DoorCameraFrame(int number);
// Switches to the cut-scene `number` (15 door 12, 16-22 warps 0-6). When it cannot be set up, what
// was made is released and the field fades back in; false then. No caller tests the result.
bool StartDoorScene(int number);
bool UpdateDoorScene();
bool UpdateDoorPhases();
bool RenderDoorFrame();
// The cut-scene's phase back to program start.
void ResetDoorScene();
