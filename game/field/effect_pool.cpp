// Placeholder until this topic is built: no effect is spawned, so no slot holds particles.
#include "field/effect_pool.h"

EffectSlot g_effects[kEffectSlotCount] = {};

bool SpawnStageEffects() {
    return true;
}

void UpdateEffects() {}

IDirect3DRMFrame* ParticleFrame(int effectSlot, int particleIndex) {
    if (effectSlot < 0 || effectSlot >= kEffectSlotCount) return nullptr;
    const EffectSlot& slot = g_effects[effectSlot];
    if (!slot.particles || particleIndex < 0 || particleIndex >= slot.count) return nullptr;
    return slot.particles[particleIndex].frame;
}

IDirect3DMaterial2* ParticleMaterial(int effectSlot, int particleIndex) {
    if (effectSlot < 0 || effectSlot >= kEffectSlotCount) return nullptr;
    const EffectSlot& slot = g_effects[effectSlot];
    if (!slot.particles || particleIndex < 0 || particleIndex >= slot.count) return nullptr;
    return slot.particles[particleIndex].material;
}

void SpawnEffect(int, int, int, IDirect3DRMFrame*, int, float, float, float, float, float, float,
                 float, float, float, int, float, int) {}

void ReleaseEffect(int) {}
