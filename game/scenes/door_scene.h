#pragma once
// The door and warp cut-scenes played when the player passes certain passages.

// Switches to the cut-scene `number` (15 door 12, 16-22 warps 0-6). No caller tests the result.
bool StartDoorScene(int number);
