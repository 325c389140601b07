// Placeholder until this topic is built: the least that keeps the program correct.
#include "scenes/staff_roll.h"

#include "engine/scene_functions.h"
#include "win32/win32.h"

int g_unlockMessageA = 0;
int g_unlockMessageB = 0;
uint32_t g_clearTimeMs = 0;
uint32_t g_storyStartTime = 0;

bool RunStaffRollScene() {
    return true;
}
