#pragma once
// The effect pool: a hundred effect slots with their particles. Slots 0-6 hold the stage effects
// (the blob shadows of actors 0-3, the charge aura, the two sword trails).
#include <cstdint>

#include "d3d/d3d.h"
#include "d3drm/d3drm.h"
#include "engine/quad_visuals.h"

struct Particle {
    IDirect3DRMFrame* frame;  // child of the effect frame; carries the visual
    IDirect3DMaterial2* material;
    QuadVisual visual;
    D3DVECTOR dir;
    float travel;
};

struct EffectSlot {
    IDirect3DRMFrame* frame;        // child of g_sceneFrame; null when the slot is free
    IDirect3DRMFrame* parentFrame;  // the spawner's frame
    Particle* particles;
    D3DVECTOR offset;
    float color[3];
    float speed;
    float progress;
    float scale;
    float size;
    float damage;
    int32_t element;
    int32_t kind;  // EffectKind 1-25, 0 when free
    int32_t count;
    int32_t owner;  // actor slot
    int32_t state;  // 0 free, 1 spawned, ..., 100 finished
};

enum EffectKind : int {
    kEffectBlobShadow = 1,
    kEffectHandTrail = 2,
    kEffectFlash = 3,
    kEffectBurst = 4,
    kEffectBurstUp = 5,
    kEffectBurstForward = 6,
    kEffectBurstBack = 7,
    kEffectRise = 8,
    kEffectWhirlwind = 9,
    kEffectChargeAura = 10,
    kEffectShot = 11,
    kEffectSwordTrail = 12,
    kEffectLightning = 13,
    kEffectLightningMoving = 14,
    kEffectSparkCloud = 15,
    kEffectArcShot = 16,
    kEffectBomb = 17,
    kEffectMeteor = 18,
    kEffectIceCrystals = 19,
    kEffectGather = 20,
    kEffectRingShot = 21,
    kEffectDustRing = 22,
    kEffectBlast = 23,
    kEffectLightningStun = 24,
    kEffectIceCrystal = 25,
};

// A slot's running states besides the kinds' own.
constexpr int kEffectFree = 0;
constexpr int kEffectSpawned = 1;
constexpr int kEffectFinished = 100;

constexpr int kEffectSlotCount = 100;
// Slots 0-6 belong to the stage effects and outlive their owners.
constexpr int kStageEffectSlots = 7;
extern EffectSlot g_effects[kEffectSlotCount];

// Spawns the persistent stage effects into slots 0-6; with the game objects.
bool SpawnStageEffects();
// Advances every live slot by one step and frees finished ones.
void UpdateEffects();
// The frame of particle `particleIndex` of slot `effectSlot`, or null.
IDirect3DRMFrame* ParticleFrame(int effectSlot, int particleIndex);
// The material of particle `particleIndex` of effect slot `effectSlot`, or null.
IDirect3DMaterial2* ParticleMaterial(int effectSlot, int particleIndex);

// Starts an effect of `kind` built by `shape`; dropped when no slot is free, `parentFrame` is
// null, `shape` is no shape or `count` is below 1. An owner that is not active only gets one of
// the stage slots.
void SpawnEffect(int kind, int shape, int owner, IDirect3DRMFrame* parentFrame, int count,
                 float speed, float scale, float size, float x, float y, float z, float r, float g,
                 float b, int texture, float damage, int element);
// Frees slot `slot` with its frame and particles.
void ReleaseEffect(int slot);
