// The terms the effect kinds share: placing the effect, colouring, moving and turning particles,
// random scatter and hit tests.
#include <cstdlib>

#include "actors/actor.h"
#include "actors/hit_resolution.h"
#include "effects/effect_kinds.h"
#include "engine/scene_root.h"

// HitTest calls through this pointer, so any function with the same signature can stand in for
// ApplyAttackHit.
EffectHitFunction g_effectHitFunction = ApplyAttackHit;

// The range is tested first because owner indexes g_actors.
bool IsOwnerActive(int owner) {
    return owner >= 0 && owner < 4 && g_actors[owner].active != 0;
}

D3DVECTOR PositionOf(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference) {
    D3DVECTOR position{0, 0, 0};
    if (frame) frame->GetPosition(reference, &position);
    return position;
}

void PlaceAtSpawnPoint(EffectSlot& effect) {
    effect.frame->SetPosition(effect.parentFrame, effect.offset.x, effect.offset.y,
                              effect.offset.z);
    effect.frame->SetOrientation(effect.parentFrame, 0, 0, 1, 0, 1, 0);
}

// Rewrites offset from spawner-relative to world coordinates, so it may run only once per spawn.
// With an unturned parent at (5, 0, 0), offset (1, 0, 0) becomes (6, 0, 0); a second call would
// make it (11, 0, 0).
void FixSpawnPoint(EffectSlot& effect) {
    effect.frame->SetPosition(effect.parentFrame, effect.offset.x, effect.offset.y,
                              effect.offset.z);
    effect.offset = PositionOf(effect.frame, g_sceneFrame);
}

void SetParticleColor(Particle& particle, float r, float g, float b) {
    if (!particle.material) return;
    D3DMATERIAL material{};
    material.dwSize = sizeof(material);
    // Colour goes into the emissive term alone, so it does not depend on the scene's lights.
    material.emissive = {r, g, b, 0};
    particle.material->SetMaterial(&material);
}

// All channels lose the same amount and nothing is clamped: (1, 0.9, 0.6) at t 0.6 gives (0.4,
// 0.3, 0).
void ColorMinus(const EffectSlot& effect, Particle& particle, float t) {
    SetParticleColor(particle, effect.color[0] - t, effect.color[1] - t, effect.color[2] - t);
}

void FullColor(const EffectSlot& effect, Particle& particle) {
    SetParticleColor(particle, effect.color[0], effect.color[1], effect.color[2]);
}

void ColorMinusAll(EffectSlot& effect, float t) {
    for (int i = 0; i < effect.count; ++i)
        ColorMinus(effect, effect.particles[i], t);
}

void FullColorAll(EffectSlot& effect) {
    for (int i = 0; i < effect.count; ++i)
        FullColor(effect, effect.particles[i]);
}

void PutParticle(const EffectSlot& effect, Particle& particle, float x, float y, float z) {
    if (particle.frame) particle.frame->SetPosition(effect.frame, x, y, z);
}

void HideParticle(const EffectSlot& effect, Particle& particle) {
    PutParticle(effect, particle, 0, 100, 0);
}

void FaceCamera(Particle& particle) {
    if (particle.frame && g_cameraFrame)
        particle.frame->LookAt(g_cameraFrame, g_sceneFrame, D3DRMCONSTRAIN_Z);
}

void Spin(EffectSlot& effect) {
    // About 10 degrees for each unit of frame movement. Direct3DRM keeps the rotation going, so
    // one call is enough.
    effect.frame->SetRotation(effect.frame, 0, 1, 0, 0.17453292f);
}

// Replacing discards the frame's position and orientation as well, so place the frame after
// scaling it.
void SetEffectScale(EffectSlot& effect, float sx, float sy, float sz) {
    effect.frame->AddScale(D3DRMCOMBINE_REPLACE, sx, sy, sz);
}

int RandomHundredths(float size) {
    int n = static_cast<int>(size * 100.0f);
    if (n < 1) n = 1;  // a size below 0.01 scatters nothing instead of dividing by zero
    return std::rand() % n;
}

// Size 0.5 draws 0 to 49 hundredths and returns -0.25 to 0.24.
float RandomCentred(float size) {
    return static_cast<float>(RandomHundredths(size)) * 0.01f - size / 2.0f;
}

float RandomPositive(float size) {
    return static_cast<float>(RandomHundredths(size)) * 0.01f;
}

// True when the hit function returns 0; UpdateShot then adds 0.1 to its progress, which shortens
// the flight.
bool HitTest(const EffectSlot& effect, float reach, float knockSpeed, int element, int reaction) {
    return g_effectHitFunction(effect.frame, effect.owner, reach, effect.damage, knockSpeed,
                               element, reaction) == 0;
}
