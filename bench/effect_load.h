#pragma once
// A full effect pool for the benchmarks: every slot past the stage effects filled with slow,
// long-lived recipes of every shape, owned in turn by actors 0-3.
#include <iterator>

#include "actors/actor.h"
#include "effects/effect_pool.h"
#include "effects/effect_shapes.h"
#include "engine/resource_lists.h"

namespace bench {

struct EffectRecipe {
    int kind, shape, count;
    float speed, scale, size, y, z;
    int texture;
};

// Slow recipes, so that no effect ends while it is measured.
constexpr EffectRecipe kEffectRecipes[] = {
    {kEffectBurst, kShapeFlatQuadB, 20, 0.0001f, 4, 2, 1, -1, kTexRing},
    {kEffectBurstUp, kShapeUprightQuad, 30, 0.0001f, 4, 4, 0, 0, kTexHoly},
    {kEffectBurst, kShapeUprightQuadB, 40, 0.0001f, 6, 3, 1, -1, kTexFire2},
    {kEffectChargeAura, kShapeUprightQuadC, 3, 1, 6, 6, 1, 0, kTexAttack},
    {kEffectChargeAura, kShapeCone, 3, 1, 2, 2, 0, 0, kTexPower},
    {kEffectLightning, kShapeStrip, 3, 0.0001f, 10, 1, 0.2f, -2, kTexThunder},
    {kEffectIceCrystals, kShapeTriangle, 20, 0.0001f, 1.5f, 1.5f, 0, -2, kTexIce},
    {kEffectChargeAura, kShapePrisms, 8, 1, 2, 3, 0, -1, kTexPower},
    {kEffectWhirlwind, kShapeFlatQuadRandom, 8, 0.0001f, 1.8f, 1.8f, 0, 0, kTexWind},
    {kEffectHandTrail, kShapeUprightQuad, 20, 0.0001f, 8, 4, 0, -0.5f, kTexHoly},
    {kEffectSparkCloud, kShapeUprightQuad, 10, 0.0001f, 10, 1.5f, 0.4f, -1.5f, kTexHoly},
};

// Fills slots 7-99; the four actors must have frames and be active.
inline void SpawnEffectLoad() {
    for (int n = kStageEffectSlots; n < kEffectSlotCount; ++n) {
        const EffectRecipe& r = kEffectRecipes[n % std::size(kEffectRecipes)];
        const int owner = n % 4;
        SpawnEffect(r.kind, r.shape, owner, g_actors[owner].frame, r.count, r.speed, r.scale,
                    r.size, 0, r.y, r.z, 0.8f, 0.9f, 1, r.texture, 0, 0);
    }
}

inline int LiveEffects() {
    int live = 0;
    for (const EffectSlot& slot : g_effects)
        live += slot.state != kEffectFree;
    return live;
}

// The particles of the live slots.
inline int LiveParticles() {
    int particles = 0;
    for (const EffectSlot& slot : g_effects)
        particles += slot.state != kEffectFree && slot.particles ? slot.count : 0;
    return particles;
}

}  // namespace bench
