// Projectiles: the straight shot and its ring-leaving twin, the arc shot and the meteor. Each
// drops a trail of particles that stay where they fell and fade; the slot ends with its trail.
#include "actors/actor.h"
#include "effects/effect_kinds.h"
#include "effects/effect_shapes.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"

namespace {

// The first free particle (travel 0) starts at 0.01; null when every one is in flight.
Particle* EmitParticle(EffectSlot& effect) {
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel == 0) {
            particle.travel = 0.01f;
            return &particle;
        }
    }
    return nullptr;
}

// Where a trail particle stands as it ages: straight shots keep it behind the moving head.
enum class TrailPlace { kDropped, kBehindByCount, kBehindBySteps };

struct TrailRule {
    float life;  // travel added per step, times count
    TrailPlace place;
    bool faceCamera;
};

void AgeParticle(EffectSlot& effect, Particle& particle, const TrailRule& rule) {
    const float step = rule.life / static_cast<float>(effect.count);
    particle.travel += step;
    ColorMinus(effect, particle, particle.travel);
    const float count = static_cast<float>(effect.count);
    if (rule.place == TrailPlace::kBehindByCount)
        PutParticle(effect, particle, 0, 0, particle.travel * count * effect.size);
    if (rule.place == TrailPlace::kBehindBySteps)
        PutParticle(effect, particle, 0, 0, particle.travel / step * effect.size);
    if (rule.faceCamera) FaceCamera(particle);
}

// In flight: a particle past its life is freed and hidden, the others age.
void AgeTrail(EffectSlot& effect, const TrailRule& rule) {
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel > 1) {
            particle.travel = 0;
            HideParticle(effect, particle);
        } else if (particle.travel > 0) {
            AgeParticle(effect, particle, rule);
        }
    }
}

// Spent: the trail fades out; the slot finishes when no particle is left to age.
void FadeTrail(EffectSlot& effect, const TrailRule& rule) {
    bool advanced = false;
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel > 1) {
            particle.travel = 1;
            HideParticle(effect, particle);
        } else if (particle.travel > 0 && particle.travel < 1) {
            AgeParticle(effect, particle, rule);
            advanced = true;
        }
    }
    if (!advanced) effect.state = kEffectFinished;
}

constexpr TrailRule kShotTrail = {1.0f, TrailPlace::kBehindByCount, true};
constexpr TrailRule kRingShotTrail = {1.2f, TrailPlace::kBehindBySteps, false};
constexpr TrailRule kFallTrail = {1.2f, TrailPlace::kDropped, true};

void UpdateShot(int slot, const TrailRule& rule, bool withSound) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        if (withSound && effect.element == kElemFire) PlayWave(kWaveFire);
        if (withSound && effect.element == kElemThunder) PlayWave(kWaveThunder);
        PlaceAtSpawnPoint(effect);
        effect.state = 2;
    }
    if (effect.state == 2) {
        effect.progress += effect.speed;
        if (effect.progress > 1) {
            effect.state = 3;
            return;
        }
        if (effect.damage > 0 && static_cast<int>(effect.progress * 10.0f) % 4 == 0) {
            if (HitTest(effect, effect.scale * 0.14285715f, 0.06f, effect.element, 2))
                effect.progress += 0.1f;
        }
        if (Particle* head = EmitParticle(effect)) PutParticle(effect, *head, 0, 0, 0);
        AgeTrail(effect, rule);
    } else {
        FadeTrail(effect, rule);
    }
    effect.frame->SetPosition(effect.frame, 0, 0, -effect.size);
}

// The burst left where a non-ice projectile lands, in the projectile's colour; harmless.
void SpawnLandingBurst(const EffectSlot& effect, D3DVECTOR at, float flashRise) {
    const float* c = effect.color;
    SpawnEffect(kEffectBomb, kShapeCone, 0, g_sceneFrame, 3, 0.01f, 0.75f, 3, at.x, at.y, at.z,
                c[0], c[1], c[2], kTexPower, 0, 0);
    SpawnEffect(kEffectBurstUp, kShapeUprightQuad, 0, g_sceneFrame, 30, 0.03f, 4, 4, at.x, at.y,
                at.z, c[0], c[1], c[2], kTexHoly, 0, 0);
    SpawnEffect(kEffectFlash, kShapeFlatQuadB, 0, g_sceneFrame, 1, 0.01f, 8, 8, at.x,
                at.y + flashRise, at.z, c[0], c[1], c[2], kTexAttack, 0, 0);
}

void SpawnIceLanding(const EffectSlot& effect, D3DVECTOR at) {
    SpawnEffect(kEffectIceCrystals, kShapeTriangle, effect.owner, g_sceneFrame, 20, 0.07f, 2, 2,
                at.x, 0, at.z, 0.8f, 0.8f, 1, kTexIce, 15, kElemIce);
    SpawnEffect(kEffectBurstUp, kShapeUprightQuadB, effect.owner, g_sceneFrame, 30, 0.025f, 6, 3,
                at.x, 0.2f, at.z, 0.9f, 0.9f, 1, kTexIce2, 0, 0);
    SpawnEffect(kEffectFlash, kShapeFlatQuadB, effect.owner, g_sceneFrame, 1, 0.005f, 6, 6, at.x,
                0.2f, at.z, 0.9f, 0.9f, 1, kTexAttack, 0, 0);
}

void LandArcShot(EffectSlot& effect) {
    effect.offset = PositionOf(effect.frame, g_sceneFrame);
    const D3DVECTOR at = effect.offset;
    if (effect.element == kElemIce) {
        SpawnIceLanding(effect, at);
        return;
    }
    PlayWave(kWaveBomb);
    // The burst's flash sits 0.05 above the others.
    SpawnLandingBurst(effect, {at.x, at.y - effect.size, at.z}, 0.05f);
    HitTest(effect, (effect.size + 1) * 0.33333334f, 0.06f, effect.element, 6);
}

void LandMeteor(EffectSlot& effect) {
    effect.offset = PositionOf(effect.frame, g_sceneFrame);
    SpawnLandingBurst(effect, effect.offset, 0.2f);
    PlayWave(kWaveBomb);
    HitTest(effect, (effect.size + 1) * 0.33333334f, 0.06f, effect.element, 6);
}

// The falling projectiles' flight: emit the head where `place` says, age the trail; landing
// calls `land` when the projectile is harmful.
template <typename Place, typename Land>
void UpdateFalling(EffectSlot& effect, Place place, Land land) {
    if (effect.state == 2) {
        effect.progress += effect.speed;
        const float p = effect.progress;
        if (p > 1) {
            effect.state = 3;
            if (effect.damage > 0) land(effect);
            return;
        }
        if (Particle* head = EmitParticle(effect)) place(effect, *head, p);
        for (int i = 0; i < effect.count; ++i) {
            Particle& particle = effect.particles[i];
            if (particle.travel > 1) {
                particle.travel = 0;
                HideParticle(effect, particle);
            } else if (particle.travel > 0) {
                AgeParticle(effect, particle, kFallTrail);
            }
        }
        return;
    }
    FadeTrail(effect, kFallTrail);
}

}  // namespace

void UpdateEffectKind11Shot(int slot) {
    UpdateShot(slot, kShotTrail, true);
}

void UpdateEffectKind21SilentShot(int slot) {
    UpdateShot(slot, kRingShotTrail, false);
}

void UpdateEffectKind16ArcShot(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.frame->SetPosition(effect.parentFrame, 0, effect.size, effect.offset.z);
        effect.frame->SetOrientation(effect.parentFrame, 0, 0, 1, 0, 1, 0);
        PlayWave(kWaveMeteo);
        effect.state = 2;
    }
    // A point of the cubic curve (0, 0, -Z), (X, Y, -2Z), (X, Y, 0), (0, 0, 0).
    auto place = [](EffectSlot& e, Particle& head, float p) {
        const float w = 1 - p;
        const D3DVECTOR& c = e.offset;
        head.dir = {3 * p * w * c.x, 3 * p * w * c.y, -c.z * (w * w * w + 6 * p * w * w)};
        PutParticle(e, head, head.dir.x, head.dir.y, head.dir.z);
    };
    UpdateFalling(effect, place, LandArcShot);
}

void UpdateEffectKind18BurstShot(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.frame->SetPosition(effect.parentFrame, effect.offset.x, 0, effect.offset.z);
        effect.frame->SetOrientation(effect.parentFrame, 0, 0, 1, 0, 1, 0);
        PlayWave(kWaveMeteo);
        effect.state = 2;
    }
    auto place = [](EffectSlot& e, Particle& head, float p) {
        PutParticle(e, head, 0, (e.offset.y - 0.5f) * (1 - p), 0);
    };
    UpdateFalling(effect, place, LandMeteor);
}
