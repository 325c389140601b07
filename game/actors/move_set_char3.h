#pragma once
// The move set of playable character 3 (spear): thrusts, requests and magic.
#include "actors/motion_dispatch.h"

constexpr int kChar3MotionCount = 14;
extern const MotionHandler g_char3MotionTable[kChar3MotionCount];
