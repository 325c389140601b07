#pragma once
// The action states: one handler per ActionState, run once per step for every active actor.
#include "actors/actor.h"
#include "d3d/d3d.h"

using ActionStateHandler = bool (*)(Actor* actor);

constexpr int kActionStateCount = 13;
extern const ActionStateHandler g_actionStateTable[kActionStateCount];

// Steps each slot has lain dead at time 40.
extern int g_downSteps[4];
// Where and how each squashed actor stood before it was flattened.
extern D3DVECTOR g_squashSavedPos[4];
extern D3DVECTOR g_squashSavedDir[4];
extern D3DVECTOR g_squashSavedUp[4];

// Runs the handler of the actor's action state; an action outside the table runs nothing.
void RunActionState(Actor* actor);

bool UpdateActionIdle(Actor* actor);
bool UpdateActionWalk(Actor* actor);
bool UpdateActionRun(Actor* actor);
bool UpdateActionFlinch(Actor* actor);
bool UpdateActionStagger(Actor* actor);
bool UpdateActionKnockdown(Actor* actor);
bool UpdateActionHeavyHit(Actor* actor);
bool UpdateActionBlowback(Actor* actor);
bool UpdateActionLaunched(Actor* actor);
bool UpdateActionStunned(Actor* actor);
bool UpdateActionUseItem(Actor* actor);
bool UpdateActionSquashed(Actor* actor);

// The actor back at rest: idle at the rest pose.
void ReturnToIdle(Actor* actor);
// Zeroes the six buffered presses.
void ClearPressQueue(Actor* actor);
// Zeroes the buffered presses and the pending command.
void ClearPressQueueAndCommand(Actor* actor);
// The dust of a body at rest on the floor, left in the world at the actor's position.
void SpawnLandingDust(const Actor& actor);
