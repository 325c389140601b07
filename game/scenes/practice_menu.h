#pragma once
// The practice menu.

extern int g_practiceMenuState;
extern int g_practiceEnemyKind;

// One step of the open practice menu.
void UpdatePracticeMenu();
// F1: the next practice enemy (only in practice mode).
void CyclePracticeEnemy();
