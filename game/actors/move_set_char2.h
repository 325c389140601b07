#pragma once
// The move set of playable character 2 (great sword): strikes, requests and magic.
#include "actors/motion_dispatch.h"

constexpr int kChar2MotionCount = 11;
extern const MotionHandler g_char2MotionTable[kChar2MotionCount];
