#pragma once
// Enemy AI: once per step, while an enemy is free to act, it faces, approaches, circles, backs off,
// guards, runs at the player or starts one of its three attack motions.
#include <array>
#include <cstdint>

// Per enemy slot (entry 0 unused), kept from one enemy of a slot to the next: the steps since the
// last draw (0-20, a new draw at 0), whether a hit reaction has been seen, and the current action.
extern int32_t g_enemyAiTick[4];
extern int32_t g_enemyAiWasHit[4];
extern int32_t g_enemyAiAction[4];

enum EnemyAiAction : int {
    kAiFacePlayer = 0,
    kAiApproach = 1,
    kAiBackOff = 2,
    kAiVeerA = 3,
    kAiVeerB = 4,
    kAiCircleA = 5,
    kAiCircleB = 6,
    kAiAttack0 = 7,
    kAiAttack1 = 8,
    kAiAttack2 = 9,
    kAiGuard = 10,
    kAiDash = 11,
};

constexpr int kEnemyAiActionCount = 12;
using EnemyAiActionHandler = void (*)(int slot);
extern const EnemyAiActionHandler g_enemyAiActions[kEnemyAiActionCount];

// The distance bands of the choice table.
enum EnemyAiBand : int {
    kBandWasHit = 0,
    kBandNear = 1,     // up to 3
    kBandMiddle = 2,   // above 3 up to 5
    kBandFar = 3,      // above 5
    kBandCharged = 4,  // the player holds a charge within 4
};

constexpr int kEnemyAiTypeCount = 6;
constexpr int kEnemyAiBandCount = 5;
constexpr int kEnemyAiDraws = 20;
using EnemyAiChoiceRow = std::array<int32_t, kEnemyAiDraws>;
// The actions drawn by difficulty, AI type and band; each row in ascending order.
extern const std::array<
    std::array<std::array<EnemyAiChoiceRow, kEnemyAiBandCount>, kEnemyAiTypeCount>, 3>
    g_enemyAiChoices;

// One step of the AI of enemy slot `slot` (1-3); always true.
bool UpdateEnemyAi(int slot);

void RunAiAction00FacePlayer(int slot);
void RunAiAction01Approach(int slot);
void RunAiAction02BackOff(int slot);
void RunAiAction03VeerA(int slot);
void RunAiAction04VeerB(int slot);
void RunAiAction05CircleA(int slot);
void RunAiAction06CircleB(int slot);
void RunAiAction07Attack0(int slot);
void RunAiAction08Attack1(int slot);
void RunAiAction09Attack2(int slot);
void RunAiAction10Guard(int slot);
void RunAiAction11Dash(int slot);
