#pragma once
// The action states: one handler per ActionState, run once per step for every active actor.
#include "actors/actor.h"

using ActionStateHandler = bool (*)(Actor* actor);

constexpr int kActionStateCount = 13;
extern const ActionStateHandler g_actionStateTable[kActionStateCount];

// Runs the handler of the actor's action state; an action outside the table runs nothing.
void RunActionState(Actor* actor);
