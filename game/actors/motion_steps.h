#pragma once
// The parts the playable characters' motions are built from: windows on the animation time, the
// pose, the lunge, the swing sound, hit windows guarded by a latch and once-only effect windows.
#include <cstdlib>

#include "actors/actor.h"
#include "actors/hit_resolution.h"
#include "d3drm/d3drm.h"
#include "engine/sound_effects.h"
#include "field/effect_pool.h"

constexpr int kWaveSwingSound = 2;

// A closed window [low, high] on the animation time.
inline bool InWindow(float t, float low, float high) {
    return t >= low && !(t > high);
}

// An open window (low, high).
inline bool InOpenWindow(float t, float low, float high) {
    return t > low && t < high;
}

// The pose of the time the previous step reached.
inline void ShowMotionPose(Actor* actor) {
    if (actor->animSet) actor->animSet->SetTime(actor->animTime);
}

// One step of `distance` forwards: models face their local -z.
inline void LungeForward(Actor* actor, float distance) {
    if (actor->frame) actor->frame->SetPosition(actor->frame, 0, 0, -distance);
}

inline void PlaySwing() {
    PlayWave(kWaveSwingSound);
}

// One attack from `source`; true when it hit something.
struct MotionBlow {
    IDirect3DRMFrame* source;
    float reach;
    float power;
    float push;
    int element;
    int reaction;
};

inline bool StrikeWith(const Actor& actor, const MotionBlow& blow) {
    return ApplyAttackHit(blow.source, actor.slot, blow.reach, blow.power, blow.push, blow.element,
                          blow.reaction) == 0;
}

// A hit window's step: tried until it hits once, then closed by `latch`.
inline void HitOnceGuarded(const Actor& actor, int& latch, const MotionBlow& blow) {
    if (latch == 0 && StrikeWith(actor, blow)) latch = 1;
}

// The second blow is tried only when the first hit nothing.
inline void HitFirstOrSecond(const Actor& actor, int& latch, const MotionBlow& first,
                             const MotionBlow& second) {
    if (latch != 0) return;
    if (StrikeWith(actor, first) || StrikeWith(actor, second)) latch = 1;
}

// An effect window's step: true once, on the first step inside it.
inline bool FirstStepOfEffect(Actor* actor) {
    if (actor->effectLatch != 0) return false;
    actor->effectLatch = 1;
    return true;
}

// One coordinate of a spell's random spot around the player: -3 to 2.9 in steps of 0.1.
inline float RandomSpotCoordinate() {
    return static_cast<float>(std::rand() % 60) * 0.1f - 3;
}

// A spell effect on the actor's model frame, owned by the actor.
inline void SpawnOnBody(const Actor& actor, int kind, int shape, int count, float speed,
                        float scale, float size, float x, float y, float z, float r, float g,
                        float b, int texture, float damage = 0, int element = 0) {
    SpawnEffect(kind, shape, actor.slot, actor.frame, count, speed, scale, size, x, y, z, r, g, b,
                texture, damage, element);
}

// The impact that accompanies an ice shard landing at (x, z).
inline void SpawnImpactPair(const Actor& actor, float x, float z) {
    SpawnOnBody(actor, 5, 3, 30, 0.025f, 6, 3, x, 0.2f, z, 0.9f, 0.9f, 1, 21);
    SpawnOnBody(actor, 3, 1, 1, 0.005f, 6, 6, x, 0.2f, z, 0.9f, 0.9f, 1, 10);
}

// A lightning strike at (x, z) with its spark cloud; `count` of each, the strike harmful.
inline void SpawnLightningAt(const Actor& actor, int count, int cloudCount, float x, float z,
                             float damage) {
    SpawnOnBody(actor, 13, 7, count, 0.02f, 10, 1, x, 0.2f, z, 0.7f, 0.7f, 1, 16, damage, 2);
    SpawnOnBody(actor, 15, 2, cloudCount, 0.02f, 10, 1.5f, x, 0.4f, z, 1, 0.9f, 0.7f, 18);
}
