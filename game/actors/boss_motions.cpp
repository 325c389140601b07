// The motions of the bosses, kinds 12-19 (hunter2 to dorn).
#include "actors/cast_flash.h"
#include "actors/enemy_motion_steps.h"
#include "actors/enemy_motions.h"
#include "effects/effect_pool.h"

using namespace enemymotion;

namespace {

constexpr float k6 = 0.06f;
constexpr float k8 = 0.08f;
constexpr Colour kFlame = {1, 0.9f, 0.6f};

// The gather flash once at the start of the motion.
void GatherIn(Actor* enemy, AnimWindow window) {
    if (OnceIn(enemy, window)) SpawnCastFlash(*enemy, 15);
}

void FlashAIn(Actor* enemy, AnimWindow window) {
    if (OnceIn(enemy, window)) SpawnFlashA(*enemy);
}

void HolyShot(const Actor& e, int texture, int element) {
    SpawnOnBody(e, kEffectShot, 3, 20, 0.04f, 15, 0.2f, 0, 1.5f, -1, kWhite, texture, 20, element);
    SpawnOnBody(e, kEffectBurst, 3, 40, 0.025f, 6, 4, 0, 1.5f, 0, kWhite, texture);
}

// Vice2's and dark2's motion 2: the shot of `texture` and `element` after the gather.
bool RunShotMotion2(Actor* enemy, int texture, int element) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {103, 107})) t += 0.14f;
    const int window = OnceIn(enemy, {{100, 101}, {103, 103.5f}});
    if (window == 0) SpawnCastFlash(*enemy, 15);
    if (window == 1) HolyShot(*enemy, texture, element);
    EndAt(enemy, 110);
    return true;
}

void WhiteBurst(const Actor& e) {
    SpawnOnBody(e, kEffectBurst, 3, 40, 0.025f, 6, 4, 0, 1.5f, 0, kWhite, 22);
}

void HolyArc(const Actor& e, float speed, float x, float y, float z, float damage) {
    SpawnOnBody(e, kEffectArcShot, 2, 20, speed, 4, 1, x, y, z, kHolyGreen, 18, damage, kElemHoly);
}

void FireBlast(const Actor& e, float z) {
    SpawnOnBody(e, kEffectBomb, 5, 3, 0.01f, 0.8f, 3, 0, 0, z, kFlame, 11,
                4 * static_cast<float>(e.attack), kElemFire);
    SpawnOnBody(e, kEffectBurstUp, 2, 30, 0.03f, 4, 4, 0, 0.5f, z, kFlame, 18);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.01f, 8, 8, 0, 0.5f, z, kWhite, 10);
}

void BoltGroup(const Actor& e, float x, float z) {
    SpawnOnBody(e, kEffectLightning, 7, 3, 0.02f, 10, 1, x, 0.2f, z, kHolyGreen, 16, 40,
                kElemThunder);
    SpawnOnBody(e, kEffectBomb, 5, 3, 0.01f, 0.8f, 3, x, 0, z, kHolyGreen, 11,
                1.5f * static_cast<float>(e.attack), kElemFire);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.01f, 8, 8, x, 0.5f, z, kWhite, 10);
}

struct Spot {
    float x, z;
};

// Baska's motions 0 and 2: bolt groups at `spots` after the opening flash.
bool RunBoltMotion(Actor* enemy, const Spot (&spots)[5]) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (t < 83) TurnToPlayer(enemy);
    const int window = OnceIn(enemy, {{80, 80.2f}, {85.2f, 85.5f}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window == 1)
        for (const Spot& spot : spots)
            BoltGroup(*enemy, spot.x, spot.z);
    if (InWindow(t, {83, 87})) {
        t += 0.12f;
        if (t >= 85) LungeForward(enemy, 0.1f);
    }
    EndAt(enemy, 90);
    return true;
}

}  // namespace

bool RunEnemyHunter2Motion0(Actor* enemy) {
    float& t = enemy->animTime;
    if (t <= 90) t = 90;
    ShowMotionPose(enemy);
    t += 0.08f;
    GatherIn(enemy, {90, 91});
    if (InWindow(t, {93, 97})) {
        t += 0.2f;
        LungeForward(enemy, 0.1f);
    }
    HitIn(enemy, {{{95, 96.5f}, 1, 1.0f, 1.2f, k8, kReactStun}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyHunter2Motion1(Actor* enemy) {
    float& t = enemy->animTime;
    if (t >= 90) t = 80;
    ShowMotionPose(enemy);
    t += 0.1f;
    GatherIn(enemy, {80, 81});
    if (InWindow(t, {83, 87})) t += 0.15f;
    if (InWindow(t, {85, 86.5f})) LungeForward(enemy, 0.5f);
    HitIn(enemy, {{{85, 86.5f}, 0, 1.0f, 1.5f, k8, kReactBlowback}});
    EndAt(enemy, 90);
    return true;
}

bool RunEnemyHunter2Motion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    GatherIn(enemy, {100, 101});
    if (InWindow(t, {103, 117})) {
        t += 0.15f;
        LungeForward(enemy, 0.15f);
    }
    const auto cut = [](float from) {
        return BodyHit{{from, from + 0.5f}, 2, 4, 0.5f, k8, kReactFlinch};
    };
    HitIn(enemy, {cut(103), cut(105), cut(107), cut(109), cut(111), cut(113), cut(115)});
    EndAt(enemy, 120);
    return true;
}

bool RunEnemyVice2Motion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    GatherIn(enemy, {80, 81});
    if (InWindow(t, {83, 87})) t += 0.15f;
    if (InWindow(t, {85, 86.5f})) LungeForward(enemy, 0.3f);
    HitIn(enemy, {{{85, 86.5f}, 0, 1.0f, 1.5f, k8, kReactHeavyHit}});
    EndAt(enemy, 90);
    return true;
}

bool RunEnemyVice2Motion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    GatherIn(enemy, {90, 91});
    if (InWindow(t, {93, 97})) {
        t += 0.1f;
        LungeForward(enemy, 0.3f);
    }
    HitIn(enemy, {{{95, 96.5f}, 1, 1.0f, 1.5f, k8, kReactHeavyHit}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyVice2Motion2(Actor* enemy) {
    return RunShotMotion2(enemy, 22, kElemHoly);
}

bool RunEnemyDark2Motion2(Actor* enemy) {
    return RunShotMotion2(enemy, 19, kElemFire);
}

bool RunEnemyMystery2Motion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {93, 97})) t += 0.14f;
    const int window = OnceIn(enemy, {{90, 91}, {93, 93.5f}});
    if (window == 0) SpawnCastFlash(*enemy, 15);
    if (window == 1) HolyShot(*enemy, 19, kElemFire);
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyMystery2Motion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    GatherIn(enemy, {100, 101});
    if (InWindow(t, {103, 107})) {
        LungeForward(enemy, 0.3f);
        t += 0.1f;
    }
    HitIn(enemy, {{{106.5f, 107.5f}, 2, 1.0f, 0.5f, k8, kReactFlinch}});
    EndAt(enemy, 110);
    return true;
}

bool RunEnemyHolyMotion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    GatherIn(enemy, {80, 80.2f});
    if (InWindow(t, {82, 83.8f})) {
        t += 0.12f;
        LungeForward(enemy, 0.1f);
        HitOnce(enemy, {{82, 83.8f}, 0, 1.0f, 1, k8, kReactFlinch});
    } else if (InWindow(t, {85, 86.8f})) {
        t += 0.16f;
        LungeForward(enemy, 0.15f);
        HitOnce(enemy, {{85, 86.8f}, 0, 1.0f, 1, k8, kReactHeavyHit});
    } else {
        enemy->hitLatch = 0;
    }
    EndAt(enemy, 90);
    return true;
}

bool RunEnemyHolyMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    GatherIn(enemy, {90, 90.2f});
    if (InWindow(t, {93, 97})) {
        t += 0.1f;
        LungeForward(enemy, 0.2f);
        HitOnce(enemy, {{93, 97}, 1, 1.0f, 1.2f, k8, kReactStun});
    } else {
        enemy->hitLatch = 0;
    }
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyHolyMotion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    const int window = OnceIn(enemy, {{100.2f, 100.5f}, {105.2f, 105.5f}});
    if (window == 0) SpawnCastFlash(*enemy, 15);
    if (window == 1) {
        HolyArc(*enemy, 0.03f, 3, 1, -3.5f, 0);
        HolyArc(*enemy, 0.03f, -3, 1, -3.5f, 0);
        HolyArc(*enemy, 0.03f, 2.6f, 3.4f, -3.5f, 0);
        HolyArc(*enemy, 0.03f, -2.6f, 3.4f, -3.5f, 0);
        HolyArc(*enemy, 0.03f, 0, 4, -3.5f, 3 * static_cast<float>(enemy->attack));
        WhiteBurst(*enemy);
    }
    if (InWindow(t, {103, 107})) t += 0.12f;
    EndAt(enemy, 110);
    return true;
}

bool RunEnemySatanMotion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (InWindow(t, {83, 87})) t += 0.14f;
    const int window = OnceIn(enemy, {{80, 81}, {85, 85.5f}, {88, 88.5f}, {89, 89.5f}});
    if (window == 0) SpawnCastFlash(*enemy, 15);
    if (window > 0) FireBlast(*enemy, -2.0f * static_cast<float>(window));
    EndAt(enemy, 90);
    return true;
}

bool RunEnemySatanMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (InWindow(t, {93, 97})) t += 0.14f;
    const int window = OnceIn(enemy, {{90, 91}, {95, 95.5f}, {98, 98.5f}, {99, 99.5f}});
    const float strike = 60;
    switch (window) {
        case 0:
            SpawnCastFlash(*enemy, 15);
            break;
        case 1:
            HolyArc(*enemy, 0.02f, 0, 5, -2, strike);
            HolyArc(*enemy, 0.02f, 3.5f, 3.5f, -2, 0);
            HolyArc(*enemy, 0.02f, -3.5f, 3.5f, -2, 0);
            WhiteBurst(*enemy);
            break;
        case 2:
            HolyArc(*enemy, 0.03f, 1.3f, 4.8f, -5, strike);
            HolyArc(*enemy, 0.03f, -1.3f, 4.8f, -5, 0);
            HolyArc(*enemy, 0.03f, 4.3f, 2.5f, -5, 0);
            HolyArc(*enemy, 0.03f, -4.3f, 2.5f, -5, 0);
            WhiteBurst(*enemy);
            break;
        case 3:
            HolyArc(*enemy, 0.03f, 2.5f, 4.3f, -8, strike);
            HolyArc(*enemy, 0.03f, -2.5f, 4.3f, -8, 0);
            HolyArc(*enemy, 0.03f, 4.8f, 1.3f, -8, 0);
            HolyArc(*enemy, 0.03f, -4.8f, 1.3f, -8, 0);
            WhiteBurst(*enemy);
            break;
        default:
            break;
    }
    EndAt(enemy, 100);
    return true;
}

bool RunEnemySatanMotion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (InWindow(t, {103, 107})) t += 0.14f;
    const int window = OnceIn(enemy, {{100, 101}, {105, 105.5f}, {108, 108.5f}, {109, 109.5f}});
    if (window == 0) SpawnCastFlash(*enemy, 15);
    if (window == 1) SpawnIceSpike(*enemy, 0, -2.5f, 3);
    if (window == 2) {
        SpawnIceSpike(*enemy, 2, -2, 2.5f);
        SpawnIceSpike(*enemy, -2, -2, 2.5f);
    }
    if (window == 3) {
        SpawnIceSpike(*enemy, 2.5f, 0, 2);
        SpawnIceSpike(*enemy, -2.5f, 0, 2);
    }
    EndAt(enemy, 110);
    return true;
}

bool RunEnemyBaskaMotion0(Actor* enemy) {
    static constexpr Spot kSpread[5] = {{0, -3}, {-2, -2}, {2, -2}, {-3, 0}, {3, 0}};
    return RunBoltMotion(enemy, kSpread);
}

bool RunEnemyBaskaMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    if (t < 93) TurnToPlayer(enemy);
    const int window =
        OnceIn(enemy, {{90, 90.2f}, {93, 93.5f}, {94, 94.5f}, {95, 95.5f}, {96, 96.5f}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window > 0) SpawnOnBody(*enemy, kEffectFlash, 2, 1, 0.01f, 6, 6, 0, 1, 0, kIceWhite, 10);
    if (InWindow(t, {93, 97})) {
        t += 0.1f;
        LungeForward(enemy, 0.2f);
        HitOnce(enemy, {{93, 97}, 1, 1.0f, 1.2f, k8, kReactHeavyHit});
    } else {
        enemy->hitLatch = 0;
    }
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyBaskaMotion2(Actor* enemy) {
    static constexpr Spot kLine[5] = {{0, -8}, {0, -6.5f}, {0, -5}, {0, -3.5f}, {0, -2}};
    if (enemy->animTime > 95) enemy->animTime = 80;
    return RunBoltMotion(enemy, kLine);
}

bool RunEnemyDornMotion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    const bool strikes = InWindow(t, {82.5f, 84.5f}) || InWindow(t, {85.5f, 86.5f});
    if (InWindow(t, {82, 84.5f}) || InWindow(t, {85.5f, 86.5f})) t += 0.1f;
    if (t < 81) TurnToPlayer(enemy);
    FlashAIn(enemy, {80, 80.2f});
    if (InWindow(t, {82.5f, 86.5f})) LungeForward(enemy, 0.1f);
    if (strikes) LungeForward(enemy, 0.1f);
    HitIn(enemy, {{{82.5f, 84.5f}, 0, 1.5f, 1, k6, kReactKnockdown},
                  {{85.5f, 86.5f}, 0, 1.5f, 1, k6, kReactKnockdown}});
    EndAt(enemy, 89);
    return true;
}

bool RunEnemyDornMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.06f;
    if (InWindow(t, {92, 93.5f})) {
        t += 0.14f;
        LungeForward(enemy, 0.3f);
    }
    if (t < 91) TurnToPlayer(enemy);
    const int window = OnceIn(enemy, {{90, 90.2f}, {92.5f, 93.5f}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window == 1)
        SpawnOnBody(*enemy, kEffectRingShot, 1, 20, 0.01f, 20, 0.15f, 0, 1, -1, kWhite, 24, 20,
                    kElemNone);
    EndAt(enemy, 95);
    return true;
}

bool RunEnemyDornMotion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {103, 111})) t += 0.1f;
    if (InWindow(t, {103, 109.5f})) LungeForward(enemy, 0.15f);
    if (t < 102) TurnToPlayer(enemy);
    const int window = OnceIn(enemy, {{100, 100.2f}, {109.5f, 110}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window == 1)
        SpawnOnBody(*enemy, kEffectBurst, 3, 40, 0.05f, 10, 8, 0, 0, -1.5f, kWhite, 22);
    HitIn(enemy,
          {{{103.5f, 105}, 2, 1.5f, 1, k6, kReactStun}, {{109, 110}, 2, 1.5f, 1, k6, kReactStun}});
    EndAt(enemy, 114);
    return true;
}
