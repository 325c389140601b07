#include "actors/enemy_motion_steps.h"

#include "actors/motion_steps.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"

namespace enemymotion {

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

}  // namespace

void TurnToPlayer(Actor* enemy) {
    const Actor& player = g_actors[0];
    if (!player.frame || !enemy->frame) return;
    D3DVECTOR rel{};
    player.frame->GetPosition(enemy->frame, &rel);
    enemy->frame->SetRotation(enemy->frame, 0, 1, 0, -2 * rel.x * kDegreesToRadians);
}

float Power(const Actor& enemy, float factor) {
    return static_cast<float>(enemy.attack) * factor;
}

void HitOnce(Actor* enemy, const BodyHit& hit) {
    HitOnceGuarded(*enemy, enemy->hitLatch,
                   {enemy->hitFrames[hit.frame], hit.reach, Power(*enemy, hit.factor),
                    hit.knockSpeed, kElemNone, hit.reaction});
}

void HitIn(Actor* enemy, std::initializer_list<BodyHit> hits) {
    for (const BodyHit& hit : hits) {
        if (!InWindow(enemy->animTime, hit.window)) continue;
        HitOnce(enemy, hit);
        return;
    }
    enemy->hitLatch = 0;
}

int OnceIn(Actor* enemy, std::initializer_list<AnimWindow> windows) {
    int index = 0;
    for (const AnimWindow& window : windows) {
        if (InWindow(enemy->animTime, window)) return FirstStepOfEffect(enemy) ? index : -1;
        ++index;
    }
    enemy->effectLatch = 0;
    return -1;
}

bool EndAt(Actor* enemy, float end) {
    if (enemy->animTime < end) return false;
    ReturnToIdle(enemy);
    return true;
}

void SpawnFlashA(const Actor& enemy, int count, float scale, Colour colour) {
    SpawnOnBody(enemy, kEffectGather, 2, count, 0.03f, scale, 6, 0, 1, 0, colour, 18);
}

void SpawnIceSpike(const Actor& e, float x, float z, float scale) {
    SpawnOnBody(e, kEffectIceCrystals, 8, 20, 0.07f, scale, 2, x, 0, z, {0.8f, 0.8f, 1}, 17,
                static_cast<float>(e.attack), kElemIce);
    SpawnOnBody(e, kEffectBurstUp, 3, 30, 0.025f, 6, 4.5f, x, 0.2f, z, kIceWhite, 21);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.005f, 6, 6, x, 0.2f, z, kIceWhite, 10);
}

}  // namespace enemymotion
