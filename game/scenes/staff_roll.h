#pragma once
// The staff roll, the results and the clear points of a run.
#include <cstdint>

extern int g_unlockMessageA;
extern int g_unlockMessageB;
extern uint32_t g_clearTimeMs;
extern uint32_t g_storyStartTime;
