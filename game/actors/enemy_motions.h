#pragma once
// The enemy motions: three attack motions per enemy kind.
#include "actors/motion_dispatch.h"

constexpr int kEnemyKindCount = 24;
constexpr int kMotionsPerEnemyKind = 3;
// Entry kind x 3 + motion.
extern const MotionHandler g_enemyMotionTable[kEnemyKindCount * kMotionsPerEnemyKind];
