// The harmless scatter effects: bursts, the gathering burst, rising sparks, the travelling spark
// cloud and the dust ring.
#include <cmath>

#include "effects/effect_kinds.h"

namespace {

enum class BurstAim { kAll, kUp, kFront, kBack };

// With size 2, x lies in [-1, 1), while z lies in [-2, 0) for kFront and in [0, 2) for kBack. Only
// kUp restricts y, to [0, 2).
D3DVECTOR BurstDirection(BurstAim aim, float size) {
    D3DVECTOR dir;
    dir.x = RandomCentred(size);
    dir.y = aim == BurstAim::kUp ? RandomPositive(size) : RandomCentred(size);
    switch (aim) {
        case BurstAim::kFront:
            dir.z = RandomPositive(size) - size;
            break;
        case BurstAim::kBack:
            dir.z = RandomPositive(size);
            break;
        default:
            dir.z = RandomCentred(size);
            break;
    }
    return dir;
}

// Along `dir` by `travel`, or (gathering) from `dir` in to the centre.
void PutAlong(const EffectSlot& effect, Particle& particle, bool gather) {
    // At a travel of 0.25 a scattering particle is a quarter of the way out, and a gathering one
    // still has three quarters of the way to go.
    const float f = gather ? 1.0f - particle.travel : particle.travel;
    PutParticle(effect, particle, particle.dir.x * f, particle.dir.y * f, particle.dir.z * f);
}

// All particles start in the same step and share one speed, so they stay level and end together.
// UpdateEffectKind08Rise differs in starting one particle per step.
void UpdateBurst(int slot, BurstAim aim, bool gather) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.state = 2;
        PlaceAtSpawnPoint(effect);
    }
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel != 0) continue;
        // A travel of 0 means not started. The small first value marks the particle as started, so
        // its direction is drawn once and the loop below already advances it in this step.
        particle.travel = 0.01f;
        particle.dir = BurstDirection(aim, effect.size);
        PutAlong(effect, particle, gather);
    }
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        // The test comes before the advance, so the effect finishes one step after travel passes
        // 1. With a speed of 0.025, travel reaches 1.01 after 40 steps and the 41st marks the end.
        if (particle.travel > 1) effect.state = kEffectFinished;
        if (particle.travel > 0) {
            particle.travel += effect.speed;
            ColorMinus(effect, particle, particle.travel);
            PutAlong(effect, particle, gather);
            FaceCamera(particle);
        }
    }
}

// x and z of `dir` are a fixed place in the plane; only the height grows with travel, so `dir.y`
// is the height reached at a travel of 1.
void PutRising(const EffectSlot& effect, Particle& particle) {
    PutParticle(effect, particle, particle.dir.x, particle.travel * particle.dir.y, particle.dir.z);
}

// The dust ring's particle rising one more step; false when it has passed the top.
bool AdvanceRingParticle(EffectSlot& effect, Particle& particle) {
    // The step depends on the particle count, not on the effect's speed: 20 particles rise by 0.05
    // each step. As one particle starts per step, the first is near the top when the last sets
    // out.
    particle.travel += 1.0f / static_cast<float>(effect.count);
    if (particle.travel > 1) return false;
    ColorMinus(effect, particle, particle.travel);
    PutRising(effect, particle);
    FaceCamera(particle);
    return true;
}

}  // namespace

void UpdateEffectKind04Burst(int slot) {
    UpdateBurst(slot, BurstAim::kAll, false);
}

void UpdateEffectKind05BurstUp(int slot) {
    UpdateBurst(slot, BurstAim::kUp, false);
}

void UpdateEffectKind06BurstNegZ(int slot) {
    UpdateBurst(slot, BurstAim::kFront, false);
}

void UpdateEffectKind07BurstPosZ(int slot) {
    UpdateBurst(slot, BurstAim::kBack, false);
}

void UpdateEffectKind20Gather(int slot) {
    UpdateBurst(slot, BurstAim::kAll, true);
}

// One waiting particle is started per step, in index order, which turns the burst into a stream.
// The effect ends when the last of them has reached the top.
void UpdateEffectKind08Rise(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.state = 2;
        PlaceAtSpawnPoint(effect);
    }
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel != 0) continue;
        particle.travel = 0.01f;
        particle.dir.x = RandomCentred(effect.size);
        // The top height stays below twice the size: for a size of 1.5 it is at most 149 x 0.02 =
        // 2.98.
        particle.dir.y = static_cast<float>(RandomHundredths(effect.size)) * 0.02f;
        particle.dir.z = RandomCentred(effect.size);
        PutRising(effect, particle);
        break;
    }
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel > 1) {
            // Exactly 1 marks a particle as done: neither branch takes it again, and the start
            // loop above does not restart it as it would at 0.
            particle.travel = 1;
            HideParticle(effect, particle);
            // The last index started last and all share one speed, so the others are done by now.
            if (i == effect.count - 1) effect.state = kEffectFinished;
        } else if (particle.travel > 0 && particle.travel < 1) {
            particle.travel += effect.speed;
            ColorMinus(effect, particle, particle.travel);
            PutRising(effect, particle);
            FaceCamera(particle);
        }
    }
}

void UpdateEffectKind15Glow(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.state = 2;
        effect.progress = 0;
        PlaceAtSpawnPoint(effect);
    }
    effect.progress += effect.speed;
    // Relative to itself, the frame moves along its own negative z axis, so the steps add up in
    // the direction taken from the spawner. `damage` serves as the distance per step here, and
    // this updater makes no hit test.
    effect.frame->SetPosition(effect.frame, 0, 0, -effect.damage);
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        ColorMinus(effect, particle, effect.progress);
        // Directions are drawn anew in each step, so the particles jump about inside a cloud that
        // widens with progress instead of flying along fixed lines.
        particle.dir = BurstDirection(BurstAim::kAll, effect.size);
        const float f = effect.progress;
        PutParticle(effect, particle, particle.dir.x * f, particle.dir.y * f, particle.dir.z * f);
        FaceCamera(particle);
    }
    if (effect.progress > 1) effect.state = kEffectFinished;
}

// State 2 keeps the ring going, restarting particles that reach the top, until progress passes 1.
// State 3 starts no more and lets those in flight finish their rise.
void UpdateEffectKind22Ring(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.state = 2;
        for (int i = 0; i < effect.count; ++i) {
            Particle& particle = effect.particles[i];
            particle.travel = 0;
            particle.dir = {0, 100, 0};
            PutParticle(effect, particle, 0, 100, 0);
        }
    }
    if (effect.state == 2) {
        effect.progress += effect.speed;
        if (effect.progress > 1) {
            effect.state = 3;
            return;
        }
        for (int i = 0; i < effect.count; ++i) {
            Particle& particle = effect.particles[i];
            if (particle.travel != 0) continue;
            particle.travel = 0.01f;
            // The angle is in radians, about 20 degrees per index, so 18 particles close the
            // circle once.
            const float a = static_cast<float>(i) * 0.3488889f;
            particle.dir = {std::cos(a) * effect.size, 2, std::sin(a) * effect.size};
            PutRising(effect, particle);
            break;
        }
        for (int i = 0; i < effect.count; ++i) {
            Particle& particle = effect.particles[i];
            if (particle.travel > 0 && !AdvanceRingParticle(effect, particle)) {
                // Back at 0, the particle can be started again by the loop above, which keeps the
                // ring supplied during this state.
                particle.travel = 0;
                HideParticle(effect, particle);
            }
        }
        // Placing the frame in each step makes the ring follow the parent; in state 3 it stays
        // where it was last put.
        effect.frame->SetPosition(effect.parentFrame, effect.offset.x, effect.offset.y,
                                  effect.offset.z);
        return;
    }
    // Fading: a particle that is done or never started holds up the rest for one step.
    bool advanced = false;
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel > 1 || particle.travel == 0) {
            // Here 1 means retired, so the particle is skipped from now on. The return ends the
            // step: lower indices have already moved, higher ones wait for the next step.
            particle.travel = 1;
            HideParticle(effect, particle);
            return;
        }
        if (particle.travel == 1) continue;
        advanced = true;
        particle.travel += 1.0f / static_cast<float>(effect.count);
        ColorMinus(effect, particle, particle.travel);
        PutRising(effect, particle);
        FaceCamera(particle);
    }
    // Reached without an advance only when every particle stands at 1, since retiring one returns
    // earlier.
    if (!advanced) effect.state = kEffectFinished;
}
