#pragma once
// The effect kinds' updaters, each advancing one live slot by one step, and the terms they share.
#include "effects/effect_pool.h"

// Updaters by EffectKind; each takes the slot number.
void UpdateEffectKind01BlobShadow(int slot);
void UpdateEffectKind02Trail(int slot);
void UpdateEffectKind03Flash(int slot);
void UpdateEffectKind04Burst(int slot);
void UpdateEffectKind05BurstUp(int slot);
void UpdateEffectKind06BurstNegZ(int slot);
void UpdateEffectKind07BurstPosZ(int slot);
void UpdateEffectKind08Rise(int slot);
void UpdateEffectKind09Whirl(int slot);
void UpdateEffectKind10Spin(int slot);
void UpdateEffectKind11Shot(int slot);
void UpdateEffectKind12SwordTrail(int slot);
void UpdateEffectKind13Lightning(int slot);
void UpdateEffectKind14LightningMoving(int slot);
void UpdateEffectKind15Glow(int slot);
void UpdateEffectKind16ArcShot(int slot);
void UpdateEffectKind17Bomb(int slot);
void UpdateEffectKind18BurstShot(int slot);
void UpdateEffectKind19IceCrystals(int slot);
void UpdateEffectKind20Gather(int slot);
void UpdateEffectKind21SilentShot(int slot);
void UpdateEffectKind22Ring(int slot);
void UpdateEffectKind23Blast(int slot);
void UpdateEffectKind24LightningStun(int slot);
void UpdateEffectKind25IceCrystal(int slot);

// Whether actor `owner` exists and is active.
bool IsOwnerActive(int owner);

// Position of `frame` relative to `reference`.
D3DVECTOR PositionOf(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference);
// The effect frame at `offset` relative to the spawner, oriented like it.
void PlaceAtSpawnPoint(EffectSlot& effect);
// The effect frame at `offset` relative to the spawner; then `offset` becomes that place
// relative to the scene root.
void FixSpawnPoint(EffectSlot& effect);

// The particle's material emissive colour; unclamped.
void SetParticleColor(Particle& particle, float r, float g, float b);
// The slot's colour less `t` in each channel.
void ColorMinus(const EffectSlot& effect, Particle& particle, float t);
void FullColor(const EffectSlot& effect, Particle& particle);
void ColorMinusAll(EffectSlot& effect, float t);
void FullColorAll(EffectSlot& effect);

// The particle frame relative to the effect frame.
void PutParticle(const EffectSlot& effect, Particle& particle, float x, float y, float z);
void HideParticle(const EffectSlot& effect, Particle& particle);
void FaceCamera(Particle& particle);
// Ten degrees about the effect frame's own y axis per scene move.
void Spin(EffectSlot& effect);
// Replaces the effect frame's transformation by a pure scale.
void SetEffectScale(EffectSlot& effect, float sx, float sy, float sz);

// Random components over `size`: centred in [-size/2, size/2), positive in [0, size).
float RandomCentred(float size);
float RandomPositive(float size);
// rand() mod the whole part of size x 100, never below 1.
int RandomHundredths(float size);

// What the hit test calls: ApplyAttackHit (hit resolution); a test may watch the calls.
using EffectHitFunction = uint8_t (*)(IDirect3DRMFrame* hitFrame, int attackerSlot, float reach,
                                      float power, float knockSpeed, int element, int reaction);
extern EffectHitFunction g_effectHitFunction;

// The hit test through g_effectHitFunction from the effect frame with the slot's owner and power;
// true when something was hit.
bool HitTest(const EffectSlot& effect, float reach, float knockSpeed, int element, int reaction);
