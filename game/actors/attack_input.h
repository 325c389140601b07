#pragma once
// Attack input: the hold counters of X and Z, the press queue and the combo chains.
#include "actors/actor.h"

// Steps the X and Z buttons have been held (0-99); the charge gauges show them.
extern int g_holdCounterX;
extern int g_holdCounterZ;
// The chain latch of each playable character's combo machine: set while the next press or a
// command waits for the chain time.
extern int g_comboChainLatch[4];

// Reads the player's attack buttons for this step; called by the field step in play.
void UpdateAttackInput(Actor* actor);

// The combo machines: start a chain from a basic pose, chain the next strike at its time, and
// hand a charged command to the character's special-move starter.
void UpdateComboChar0(Actor* player);
void UpdateComboChar1(Actor* player);
void UpdateComboChar2(Actor* player);
void UpdateComboChar3(Actor* player);
