#include "actors/cast_flash.h"

#include "effects/effect_pool.h"

void SpawnCastFlash(const Actor& actor, int count) {
    SpawnEffect(20, 2, actor.slot, actor.frame, count, 0.03f, 2, 6, 0, 1, 0, 0.7f, 1, 0.9f, 18, 0,
                0);
    SpawnEffect(3, 5, actor.slot, actor.frame, 3, 0.01f, 1, 3, 0, 0, 0, 0.7f, 1, 0.9f, 11, 0, 0);
}
