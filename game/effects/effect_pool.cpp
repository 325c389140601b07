/*
 * Keeps a fixed array of effect slots and drives each live one through the updater of its kind.
 * SpawnEffect claims a free slot, gives it a frame, particles and materials, and lets a shape
 * builder complete it. UpdateEffects then steps the slot until its updater marks it finished, and
 * the following pass releases it. Slots below kStageEffectSlots survive an inactive owner, while
 * the others are released as soon as the owner is not active.
 */
#include "effects/effect_pool.h"

#include "actors/actor.h"
#include "effects/effect_kinds.h"
#include "effects/effect_shapes.h"
#include "engine/graphics_device.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"

EffectSlot g_effects[kEffectSlotCount] = {};

namespace {

using EffectUpdater = void (*)(int slot);

// Indexed by EffectKind; entry 0 stands for no kind.
constexpr EffectUpdater kEffectUpdaters[] = {
    nullptr,
    UpdateEffectKind01BlobShadow,
    UpdateEffectKind02Trail,
    UpdateEffectKind03Flash,
    UpdateEffectKind04Burst,
    UpdateEffectKind05BurstUp,
    UpdateEffectKind06BurstNegZ,
    UpdateEffectKind07BurstPosZ,
    UpdateEffectKind08Rise,
    UpdateEffectKind09Whirl,
    UpdateEffectKind10Spin,
    UpdateEffectKind11Shot,
    UpdateEffectKind12SwordTrail,
    UpdateEffectKind13Lightning,
    UpdateEffectKind14LightningMoving,
    UpdateEffectKind15Glow,
    UpdateEffectKind16ArcShot,
    UpdateEffectKind17Bomb,
    UpdateEffectKind18BurstShot,
    UpdateEffectKind19IceCrystals,
    UpdateEffectKind20Gather,
    UpdateEffectKind21SilentShot,
    UpdateEffectKind22Ring,
    UpdateEffectKind23Blast,
    UpdateEffectKind24LightningStun,
    UpdateEffectKind25IceCrystal,
};
// Taken from the table's length, 26 with the empty entry. A new kind needs its updater at the
// index equal to its number, since UpdateEffects looks it up without a search.
constexpr int kEffectKindLimit = static_cast<int>(sizeof(kEffectUpdaters) / sizeof(EffectUpdater));

// The first free slot; an inactive owner may only take a stage slot. -1 when none is free.
int FindFreeSlot(int owner) {
    // Both searches begin at slot 0, so an active owner's effect may also land in a stage slot,
    // where it outlives the owner's activity.
    const int limit = IsOwnerActive(owner) ? kEffectSlotCount : kStageEffectSlots;
    for (int slot = 0; slot < limit; ++slot) {
        if (g_effects[slot].state == kEffectFree) return slot;
    }
    return -1;
}

void CreateParticleMaterials(EffectSlot& effect) {
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        particle.material = nullptr;
        if (g_d3d) g_d3d->CreateMaterial(&particle.material, nullptr);
        SetParticleColor(particle, effect.color[0], effect.color[1], effect.color[2]);
    }
}

}  // namespace

// Fails silently: a null parent, a shape out of range, a count below 1 or a full pool leaves
// things as they were, and the caller is not told. The parent pointer is stored without taking a
// reference here, so the frame must stay alive as long as the effect uses it.
void SpawnEffect(int kind, int shape, int owner, IDirect3DRMFrame* parentFrame, int count,
                 float speed, float scale, float size, float x, float y, float z, float r, float g,
                 float b, int texture, float damage, int element) {
    if (parentFrame == nullptr || !g_d3drm || !g_sceneFrame) return;
    if (shape < 0 || shape >= kEffectShapeCount || count < 1) return;
    const int slot = FindFreeSlot(owner);
    if (slot < 0) return;

    EffectSlot& effect = g_effects[slot];
    IDirect3DRMFrame2* frame = nullptr;
    // The slot is not written until the frame exists, so a failure here leaves it free.
    if (FAILED(g_d3drm->CreateFrame(g_sceneFrame, &frame)) || frame == nullptr) return;
    effect.frame = frame;
    effect.state = kEffectSpawned;
    effect.kind = kind;
    effect.owner = owner;
    effect.parentFrame = parentFrame;
    effect.count = count;
    effect.speed = speed;
    effect.scale = scale;
    effect.size = size;
    effect.offset = {x, y, z};
    effect.color[0] = r;
    effect.color[1] = g;
    effect.color[2] = b;
    effect.damage = damage;
    effect.element = element;
    effect.progress = 0;
    // The parentheses value-initialise the particles; the burst updaters read a travel of 0 as not
    // yet started.
    effect.particles = new Particle[count]();
    CreateParticleMaterials(effect);
    // The builder gets the slot number rather than the particles, so the slot has to be filled in
    // before this call.
    g_effectShapeBuilders[shape](slot, scale, texture);
}

void ReleaseEffect(int slot) {
    if (slot < 0 || slot >= kEffectSlotCount) return;
    EffectSlot& effect = g_effects[slot];
    effect.state = kEffectFree;
    effect.kind = 0;
    effect.speed = 0;
    effect.progress = 0;
    effect.size = 0;
    effect.owner = 0;
    effect.parentFrame = nullptr;
    // Without a frame nothing else is held, so releasing an empty slot again ends here.
    // UpdateEffects relies on this: a freed slot has owner 0 and is released in every pass while
    // actor 0 is inactive.
    if (effect.frame == nullptr) return;
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        particle.travel = 0;
        ReleaseObject(particle.material);
        if (particle.frame) {
            // The parent holds its own reference to the child, so the particle frame is detached
            // first and then the slot's reference is dropped.
            effect.frame->DeleteChild(particle.frame);
            ReleaseObject(particle.frame);  // drops the visual and frees its vertex copy
        }
    }
    delete[] effect.particles;
    effect.particles = nullptr;
    // Cleared only now, because the loop above needs the count to reach each particle.
    effect.count = 0;
    if (g_sceneFrame) g_sceneFrame->DeleteChild(effect.frame);
    ReleaseObject(effect.frame);
}

void UpdateEffects() {
    for (int slot = 0; slot < kEffectSlotCount; ++slot) {
        EffectSlot& effect = g_effects[slot];
        if (effect.state == kEffectFinished) {
            ReleaseEffect(slot);
        } else if (slot >= kStageEffectSlots && !IsOwnerActive(effect.owner)) {
            ReleaseEffect(slot);
        } else if (effect.state >= 1 && effect.state < kEffectFinished && effect.kind > 0 &&
                   effect.kind < kEffectKindLimit) {
            // An updater may spawn effects during this pass: one placed in a higher slot gets its
            // first step in the same pass, one in a lower slot in the next.
            kEffectUpdaters[effect.kind](slot);
        }
    }
}

// In an empty pool the shadows take slots 0 to 3, the aura slot 4 and the two trails slots 5 and
// 6, because the first free slot is used. An actor that is not yet active still gets its shadow as
// long as a stage slot is free.
bool SpawnStageEffects() {
    IDirect3DRMFrame* scene = g_sceneFrame;
    for (int owner = 0; owner < 4; ++owner) {
        SpawnEffect(kEffectBlobShadow, kShapeFlatQuad, owner, scene, 1, 1, 10, 10, 0, 0, 0, 1, 1, 1,
                    kTexShadow, 0, 0);
    }
    SpawnEffect(kEffectChargeAura, kShapeCone, 0, scene, 3, 1, 2, 2, 0, 0, 0, 0.7f, 1, 0.9f,
                kTexPower, 0, 0);
    SpawnEffect(kEffectSwordTrail, kShapeFadeStrip, 0, scene, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1,
                kTexPower, 0, 0);
    // Differs from the trail above only in its size, 2 instead of 1.
    SpawnEffect(kEffectSwordTrail, kShapeFadeStrip, 0, scene, 1, 1, 1, 2, 0, 0, 0, 1, 1, 1,
                kTexPower, 0, 0);
    return true;
}

// Null for a number out of range and for a released slot. The pointer is lent without a reference
// and lasts until ReleaseEffect frees the slot.
IDirect3DRMFrame* ParticleFrame(int effectSlot, int particleIndex) {
    if (effectSlot < 0 || effectSlot >= kEffectSlotCount) return nullptr;
    const EffectSlot& slot = g_effects[effectSlot];
    if (!slot.particles || particleIndex < 0 || particleIndex >= slot.count) return nullptr;
    return slot.particles[particleIndex].frame;
}

// Lent on the same terms as the frame from ParticleFrame; it is also null when no material could
// be created.
IDirect3DMaterial2* ParticleMaterial(int effectSlot, int particleIndex) {
    if (effectSlot < 0 || effectSlot >= kEffectSlotCount) return nullptr;
    const EffectSlot& slot = g_effects[effectSlot];
    if (!slot.particles || particleIndex < 0 || particleIndex >= slot.count) return nullptr;
    return slot.particles[particleIndex].material;
}
