#pragma once
// The move set of playable character 3 (spear): thrusts, requests and magic.
#include "actors/motion_dispatch.h"

constexpr int kChar3MotionCount = 14;
extern const MotionHandler g_char3MotionTable[kChar3MotionCount];

// Repeats of slot 8's thrust train and of slot 12's flurry in their current runs.
extern int g_char3TrainRepeats;
extern int g_char3FlurryRepeats;
