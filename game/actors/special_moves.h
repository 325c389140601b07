#pragma once
// The special-move starters: each playable character's charged command (AttackCommand 1-9) starts
// a motion of its table. The press queue is always cleared; the command stays pending until the
// special motion ends.
#include "actors/actor.h"

void StartSpecialMoveChar0(Actor* player);
void StartSpecialMoveChar1(Actor* player);
void StartSpecialMoveChar2(Actor* player);
void StartSpecialMoveChar3(Actor* player);
