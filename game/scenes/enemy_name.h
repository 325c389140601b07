#pragma once
// The name of the enemy shown by the HUD's enemy gauge, by its kind.

constexpr int kEnemyNameBytes = 64;
extern const char g_enemyNames[24][kEnemyNameBytes];

// Draws the name of the enemy in actor slot `slot` (1-3) at the top right.
void DrawEnemyName(int slot);
