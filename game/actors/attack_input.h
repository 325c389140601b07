#pragma once
// Attack input: the hold counters of X and Z, the press queue and the combo chains.
#include "actors/actor.h"

// Steps the X and Z buttons have been held (0-99); the charge gauges show them.
extern int g_holdCounterX;
extern int g_holdCounterZ;

// Reads the player's attack buttons for this step; called by the field step in play.
void UpdateAttackInput(Actor* actor);
