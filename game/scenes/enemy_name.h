#pragma once
// The name of the enemy shown by the HUD's enemy gauge.

void DrawEnemyName(int slot);
