// Placeholder until this topic is built: nothing hits yet.
#include "actors/hit_resolution.h"

int g_comboHits = 0;
int g_comboDamage = 0;
int g_comboHudTimer = 0;
int g_enemiesDefeated = 0;

uint8_t ApplyAttackHit(IDirect3DRMFrame*, int, float, float, float, int, int) {
    return 1;
}
