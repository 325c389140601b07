#pragma once
// The field HUD on the overlay sprites: face icons, hit-point bars and the enemy gauge, the two
// charge gauges and the combo counters. Its counters count rendered frames.

extern int g_enemyGaugeTimer;
extern int g_enemyGaugeSlot;
extern int g_enemyGaugeLastHp[3];
extern int g_counterHudHold;
extern int g_counterHudZoom;
extern int g_counterHudLastHits;

void UpdateHudGauges();
void UpdateChargeGauges();
void UpdateCounterHud();
