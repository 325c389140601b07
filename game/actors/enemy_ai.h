#pragma once
// Enemy AI.

// Free battle (F2, once unlocked): practice enemies attack too.
extern int g_freeBattle;

// One step of the AI of enemy slot `slot` (1-3).
void UpdateEnemyAi(int slot);
