#pragma once
// The enemy motions: three attack motions per enemy kind, started by the AI at 80, 90 and 100.
#include "actors/motion_dispatch.h"

constexpr int kEnemyKindCount = 24;
constexpr int kMotionsPerEnemyKind = 3;
// Entry kind x 3 + motion.
extern const MotionHandler g_enemyMotionTable[kEnemyKindCount * kMotionsPerEnemyKind];

// The regular kinds 0-11.
bool RunEnemyZombieMotion0(Actor* enemy);
bool RunEnemyZombie2Motion0(Actor* enemy);
bool RunEnemyZombieMotion1(Actor* enemy);
bool RunEnemyZombie2Motion1(Actor* enemy);
bool RunEnemyZombieMotion2(Actor* enemy);
bool RunEnemyDullahanMotion0(Actor* enemy);
bool RunEnemyDullahanMotion1(Actor* enemy);
bool RunEnemyDullahanMotion2(Actor* enemy);
bool RunEnemyDeathMotion0(Actor* enemy);
bool RunEnemyDeathMotion1(Actor* enemy);
bool RunEnemyDeathMotion2(Actor* enemy);
bool RunEnemyDeath2Motion1(Actor* enemy);
bool RunEnemyDeath2Motion2(Actor* enemy);
bool RunEnemyDeath3Motion2(Actor* enemy);
bool RunEnemyKnightMotion0(Actor* enemy);
bool RunEnemyKnightMotion1(Actor* enemy);
bool RunEnemyZKnightMotion1(Actor* enemy);
bool RunEnemyKnightMotion2(Actor* enemy);
bool RunEnemyMinotaurMotion0(Actor* enemy);
bool RunEnemyMinotaurMotion1(Actor* enemy);
bool RunEnemyMinotaurMotion2(Actor* enemy);
bool RunEnemyBeastMotion0(Actor* enemy);
bool RunEnemyBeastMotion1(Actor* enemy);
bool RunEnemyBeastMotion2(Actor* enemy);

// The bosses 12-19.
bool RunEnemyHunter2Motion0(Actor* enemy);
bool RunEnemyHunter2Motion1(Actor* enemy);
bool RunEnemyHunter2Motion2(Actor* enemy);
bool RunEnemyVice2Motion0(Actor* enemy);
bool RunEnemyVice2Motion1(Actor* enemy);
bool RunEnemyVice2Motion2(Actor* enemy);
bool RunEnemyDark2Motion2(Actor* enemy);
bool RunEnemyMystery2Motion1(Actor* enemy);
bool RunEnemyMystery2Motion2(Actor* enemy);
bool RunEnemyHolyMotion0(Actor* enemy);
bool RunEnemyHolyMotion1(Actor* enemy);
bool RunEnemyHolyMotion2(Actor* enemy);
bool RunEnemySatanMotion0(Actor* enemy);
bool RunEnemySatanMotion1(Actor* enemy);
bool RunEnemySatanMotion2(Actor* enemy);
bool RunEnemyBaskaMotion0(Actor* enemy);
bool RunEnemyBaskaMotion1(Actor* enemy);
bool RunEnemyBaskaMotion2(Actor* enemy);
bool RunEnemyDornMotion0(Actor* enemy);
bool RunEnemyDornMotion1(Actor* enemy);
bool RunEnemyDornMotion2(Actor* enemy);

// The four forms of the final boss, 20-23.
bool RunEnemyPrinceMotion0(Actor* enemy);
bool RunEnemyPrinceMotion1(Actor* enemy);
bool RunEnemyPrinceMotion2(Actor* enemy);
bool RunEnemyPrince2Motion0(Actor* enemy);
bool RunEnemyPrince2Motion1(Actor* enemy);
bool RunEnemyPrince2Motion2(Actor* enemy);
bool RunEnemyPrince3Motion0(Actor* enemy);
bool RunEnemyPrince3Motion1(Actor* enemy);
bool RunEnemyPrince3Motion2(Actor* enemy);
bool RunEnemyPrince4Motion0(Actor* enemy);
bool RunEnemyPrince4Motion1(Actor* enemy);
bool RunEnemyPrince4Motion2(Actor* enemy);

// The variant of the first form's motion drawn at the start of its attack window (0 until one
// is drawn), and the repeat count of the last form's repeated stamp.
extern int g_princeVariant;
extern int g_prince4StampRepeats;
