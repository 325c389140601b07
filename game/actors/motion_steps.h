#pragma once
// The parts the playable characters' motions are built from: windows on the animation time, the
// pose, the lunge, the swing sound, hit windows guarded by a latch, once-only effect windows, the
// chain into a pending command and the two ends.
#include <cstdlib>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/cast_flash.h"
#include "actors/hit_resolution.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"
#include "engine/sound_effects.h"

constexpr int kWaveSwingSound = 2;

// A closed window [low, high] on the animation time.
inline bool InWindow(float t, float low, float high) {
    return t >= low && !(t > high);
}

// A closed window as data, for tables of motions.
struct AnimWindow {
    float low;
    float high;
};

inline bool InWindow(float t, AnimWindow window) {
    return InWindow(t, window.low, window.high);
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

// Both blows in the same step; either hit closes the window.
inline void HitWithBoth(const Actor& actor, int& latch, const MotionBlow& first,
                        const MotionBlow& second) {
    if (latch != 0) return;
    const bool firstHit = StrikeWith(actor, first);
    const bool secondHit = StrikeWith(actor, second);
    if (firstHit || secondHit) latch = 1;
}

// A hit window inside its surrounding range: tried until it hits once, the latch opened again at
// the range's other steps.
inline void HitInWindow(const Actor& actor, int& latch, bool inWindow, const MotionBlow& blow) {
    if (inWindow)
        HitOnceGuarded(actor, latch, blow);
    else
        latch = 0;
}

inline void HitInWindow(Actor* actor, bool inWindow, const MotionBlow& blow) {
    HitInWindow(*actor, actor->hitLatch, inWindow, blow);
}

// An effect window's step: true once, on the first step inside it.
inline bool FirstStepOfEffect(Actor* actor) {
    if (actor->effectLatch != 0) return false;
    actor->effectLatch = 1;
    return true;
}

// An effect window sharing the motion's latch with others; `spawn` runs on its first step. True
// inside the window.
template <typename Spawn>
bool EffectWindow(Actor* actor, float low, float high, Spawn spawn) {
    if (!InWindow(actor->animTime, low, high)) return false;
    if (FirstStepOfEffect(actor)) spawn();
    return true;
}

inline bool CastFlashWindow(Actor* actor, float low, float high, int count = 15) {
    return EffectWindow(actor, low, high, [&] { SpawnCastFlash(*actor, count); });
}

// A cast flash window with the effect latch to itself: the latch opens again outside it.
inline void CastFlashAt(Actor* actor, float low, float high) {
    if (!CastFlashWindow(actor, low, high)) actor->effectLatch = 0;
}

// A pending command other than the one that started the motion takes over once the time has
// reached `from`: `start` is the character's special-move starter. True when it took over.
inline bool ChainFrom(Actor* actor, float from, int ownCommand, void (*start)(Actor*)) {
    if (actor->animTime >= from && actor->command > 0 && actor->command != ownCommand) {
        start(actor);
        return true;
    }
    return false;
}

// The end of a basic motion: buffered presses go, a charged command stays for the idle step.
inline void EndMotion(Actor* actor) {
    ReturnToIdle(actor);
    ClearPressQueue(actor);
}

// The end of a request, skill or special move: the command goes too.
inline void EndSpecialMotion(Actor* actor) {
    ReturnToIdle(actor);
    ClearPressQueueAndCommand(actor);
}

// The advance and end of the casts of characters 2 and 3: slow to 62, fast through the release,
// held at 62 while `held`; from 62.2 a pending command 1-6 chains through `start`, and the cast
// ends at 63.
inline void FinishCast(Actor* actor, bool held, void (*start)(Actor*)) {
    float& t = actor->animTime;
    t += 0.03f;
    if (t <= 62) t += 0.01f;
    if (InWindow(t, 61, 62.2f)) t += 0.15f;
    if (t >= 62 && held) t = 62;
    if (t >= 62.2f && actor->command >= 1 && actor->command <= 6) {
        start(actor);
        return;
    }
    if (t >= 63) EndSpecialMotion(actor);
}

// One coordinate of a spell's random spot around the player: -3 to 2.9 in steps of 0.1.
inline float RandomSpotCoordinate() {
    return static_cast<float>(std::rand() % 60) * 0.1f - 3;
}

struct Colour {
    float r, g, b;
};

// An effect on the actor's model frame at (x, y, z) relative to it, owned by the actor.
inline void SpawnOnBody(const Actor& actor, int kind, int shape, int count, float speed,
                        float scale, float size, float x, float y, float z, Colour colour,
                        int texture, float damage = 0, int element = 0) {
    SpawnEffect(kind, shape, actor.slot, actor.frame, count, speed, scale, size, x, y, z, colour.r,
                colour.g, colour.b, texture, damage, element);
}

// The impact that accompanies an ice shard landing at (x, z).
inline void SpawnImpactPair(const Actor& actor, float x, float z) {
    SpawnOnBody(actor, 5, 3, 30, 0.025f, 6, 3, x, 0.2f, z, {0.9f, 0.9f, 1}, 21);
    SpawnOnBody(actor, 3, 1, 1, 0.005f, 6, 6, x, 0.2f, z, {0.9f, 0.9f, 1}, 10);
}

// A lightning strike at (x, z) with its spark cloud; `count` of each, the strike harmful.
inline void SpawnLightningAt(const Actor& actor, int count, int cloudCount, float x, float z,
                             float damage) {
    SpawnOnBody(actor, 13, 7, count, 0.02f, 10, 1, x, 0.2f, z, {0.7f, 0.7f, 1}, 16, damage, 2);
    SpawnOnBody(actor, 15, 2, cloudCount, 0.02f, 10, 1.5f, x, 0.4f, z, {1, 0.9f, 0.7f}, 18);
}

// The ring of flame round the body that a fire or holy spell raises.
inline void SpawnFireRing(const Actor& actor, int count, int texture) {
    SpawnOnBody(actor, 4, 3, count, 0.025f, 6, 4, 0, 1.5f, 0, {1, 1, 1}, texture);
}

// A fire drop falling on a random spot round the body.
inline void SpawnRandomFireDrop(const Actor& actor) {
    const float x = RandomSpotCoordinate();
    const float z = RandomSpotCoordinate();
    SpawnOnBody(actor, 18, 2, 20, 0.06f, 6, 2, x, 5, z, {1, 0.9f, 0.7f}, 18, 150, 1);
}

// Five holy lights in an arc five ahead of the body; only the last, the highest, is harmful.
inline void SpawnFiveHolyLights(const Actor& actor) {
    constexpr float kSpots[5][2] = {{3, 1}, {-3, 1}, {2.6f, 3.4f}, {-2.6f, 3.4f}, {0, 4}};
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        SpawnOnBody(actor, 16, 2, 20, 0.03f, 4, 1, kSpots[i][0], kSpots[i][1], -5, {0.7f, 1, 0.9f},
                    18, last ? 300.0f : 0.0f, last ? 4 : 0);
    }
}
