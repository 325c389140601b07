#pragma once
// The motion dispatch: an actor in action state 11 runs one step of its current motion, picked
// from its character's or its enemy kind's motion table.
#include "actors/actor.h"

// One step of a motion; always true.
using MotionHandler = bool (*)(Actor* actor);

// The action-state handler of kActMotion. A motion number outside its table is never run: the
// actor goes back to idle instead (a player also drops its buffered presses and command).
bool UpdateActionMotion(Actor* actor);

// The handler of an empty motion slot.
bool DoNothing(Actor* actor);

// Starts motion `motion` of the actor's table at time `start`.
void StartMotion(Actor* actor, int motion, float start);
