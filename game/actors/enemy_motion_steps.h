#pragma once
// The steps only the enemy motions are made of, beside the shared ones of motion_steps.h: the
// turn towards the player, body hits from the hit frames with their latch, effects spawned once
// per window, and the flashes that open a motion.
#include <initializer_list>

#include "actors/actor.h"
#include "actors/motion_steps.h"

namespace enemymotion {

constexpr Colour kWhite = {1, 1, 1};
constexpr Colour kPaleBlue = {0.7f, 0.7f, 1};
constexpr Colour kIceWhite = {0.9f, 0.9f, 1};
constexpr Colour kWarmGlow = {1, 0.9f, 0.7f};
constexpr Colour kHolyGreen = {0.7f, 1, 0.9f};

// A body hit: inside `window`, from hit frame `frame` with `reach`, power attack x `factor`.
struct BodyHit {
    AnimWindow window;
    int frame;
    float reach;
    float factor;
    float knockSpeed;
    int reaction;
};

// The turn towards the player of -2 x its sideways offset degrees, applied by the next move.
void TurnToPlayer(Actor* enemy);
// The hit test of `hit` while the latch is open, whatever the time; a hit closes the latch.
void HitOnce(Actor* enemy, const BodyHit& hit);
// Inside one of the windows: the hit test of that window until it hits once; outside all of them
// the latch opens again.
void HitIn(Actor* enemy, std::initializer_list<BodyHit> hits);
// The index of the window whose first step this is (the effect latch closes until the time has
// left every window), or -1.
int OnceIn(Actor* enemy, std::initializer_list<AnimWindow> windows);
inline bool OnceIn(Actor* enemy, AnimWindow window) {
    return OnceIn(enemy, {window}) == 0;
}
// Goes back to idle at `end` or later; true when the motion ended.
bool EndAt(Actor* enemy, float end);

// The pale flash that opens most motions; `count` particles, on the frame at (0, 1, 0).
void SpawnFlashA(const Actor& enemy, int count = 15, float scale = 2, Colour colour = kPaleBlue);
// An ice spike rising at (x, 0, z) with `scale`, its splash and its flash.
void SpawnIceSpike(const Actor& enemy, float x, float z, float scale);
// Actor's attack as a power, times `factor`.
float Power(const Actor& enemy, float factor);

}  // namespace enemymotion
