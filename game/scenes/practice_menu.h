#pragma once
// The practice menu.
#include <cstdint>

// The enemy kind (EnemyKind) the practice room spawns.
extern int32_t g_practiceEnemyKind;

extern int g_practiceMenuState;

// One step of the open practice menu.
void UpdatePracticeMenu();
// F1: the next practice enemy kind, within the range the total clear points unlock.
void CyclePracticeEnemy();
