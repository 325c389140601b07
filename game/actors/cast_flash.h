#pragma once
// The cast flash: the effect pair that marks the start of a charged move, spawned on the acting
// actor's model frame by the four move sets, the item-use and revival steps and the escape move
// of a combo playback.
#include "actors/actor.h"

// `count` is the number of particles of its first effect.
void SpawnCastFlash(const Actor& actor, int count);
