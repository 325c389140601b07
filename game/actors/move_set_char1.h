#pragma once
// The move set of playable character 1 (fists): punches, kicks, requests and magic.
#include "actors/motion_dispatch.h"

constexpr int kChar1MotionCount = 39;
extern const MotionHandler g_char1MotionTable[kChar1MotionCount];
