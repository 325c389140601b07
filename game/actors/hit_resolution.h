#pragma once
// Hit resolution: damage, the combo counters and the hit reactions.
#include <cstdint>

struct IDirect3DRMFrame;

extern int g_comboHits;    // hits of the current combo, 0-99
extern int g_comboDamage;  // damage of the current combo, 0-999
// A request to the HUD: 1 restarts the counter display, 100 clears it; the HUD sets it back to 0.
extern int g_comboHudTimer;
// Enemies defeated in this run.
extern int g_enemiesDefeated;

// Tests the attack from `hitFrame` against every other active actor the attacker may hit; 0 when
// at least one target was hit, 1 when nothing was.
uint8_t ApplyAttackHit(IDirect3DRMFrame* hitFrame, int attackerSlot, float reach, float power,
                       float knockSpeed, int element, int reaction);
