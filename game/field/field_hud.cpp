#include "field/field_hud.h"

int g_enemyGaugeTimer = 0;
int g_enemyGaugeSlot = 0;
int g_enemyGaugeLastHp[3] = {};
int g_counterHudHold = 0;
int g_counterHudZoom = 0;
int g_counterHudLastHits = 0;

void UpdateHudGauges() {}
void UpdateChargeGauges() {}
void UpdateCounterHud() {}
