// The motions of the four forms of the final boss, kinds 20-23 (prince to prince4).
#include <cstdlib>

#include "actors/enemy_motion_steps.h"
#include "actors/enemy_motions.h"
#include "actors/sword_table.h"
#include "effects/effect_pool.h"
#include "engine/options.h"
#include "engine/sound_effects.h"
#include "run/run_state.h"

using namespace enemymotion;

int g_princeVariant = 0;
int g_prince4StampRepeats = 0;

namespace {

constexpr float k6 = 0.06f;
constexpr int kWaveCut = 6;
constexpr int kWaveBoss = 23;

void FireShot(const Actor& e, float scale, float damage) {
    SpawnOnBody(e, kEffectShot, 3, 20, 0.04f, scale, 0.25f, 0, 1.5f, -1, kWhite, 19, damage,
                kElemFire);
    SpawnOnBody(e, kEffectBurst, 3, 40, 0.025f, 6, 4, 0, 1.5f, 0, kWhite, 19);
}

void BoltPair(const Actor& e, float x, float z, float damage) {
    SpawnOnBody(e, kEffectLightning, 7, 3, 0.02f, 10, 1, x, 0.2f, z, kPaleBlue, 16, damage,
                kElemThunder);
    SpawnOnBody(e, kEffectSparkCloud, 2, 3, 0.02f, 10, 1.5f, x, 0.4f, z, kWarmGlow, 18);
}

// The player's own left-hand sword, turned against the player.
void MirroredThunder(const Actor& e, float x, float z) {
    const SwordRecord& sword = SwordAt(g_liveRecord.leftSword);
    SpawnOnBody(e, kEffectLightningMoving, 7, 20, 0.01f, 10, 1, x, 0.2f, z, kPaleBlue, 16,
                sword.powerA * 0.8f, sword.element);
    SpawnOnBody(e, kEffectSparkCloud, 2, 10, 0.01f, 10, 1.5f, x, 0.4f, z, kWarmGlow, 18, 0.07f);
}

// A coordinate of the spread attacks: (rand() % range) x 0.1 - half.
float Scatter(int range, float half) {
    return static_cast<float>(std::rand() % range) * 0.1f - half;
}

int DrawVariant() {
    const int difficulty = g_difficulty < 0 ? 0 : g_difficulty > 2 ? 2 : g_difficulty;
    g_princeVariant = std::rand() % (difficulty + 1);
    return g_princeVariant;
}

// The first form's scheme: the flash, a fast part, and at start + 6 one of the variants.
bool RunPrinceMotion(Actor* enemy, float start, float turnUntil, bool turnAtEnd,
                     void (*variant)(const Actor&, int)) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.15f;
    if (turnAtEnd ? !(t > turnUntil) : t < turnUntil) TurnToPlayer(enemy);
    const int window = OnceIn(enemy, {{start, start + 0.2f}, {start + 6, start + 7}});
    if (window == 0) SpawnFlashA(*enemy);
    if (InWindow(t, {start + 3, start + 7})) t += 0.15f;
    if (window == 1) variant(*enemy, DrawVariant());
    EndAt(enemy, start + 10);
    return true;
}

void PrinceVariant0(const Actor& e, int variant) {
    if (variant == 0) {
        FireShot(e, 10, 20);
    } else if (variant == 1) {
        BoltPair(e, 0, -2, 40);
        BoltPair(e, -1.5f, -1.5f, 40);
        BoltPair(e, 1.5f, -1.5f, 40);
    } else {
        SpawnIceSpike(e, 0, -2.5f, 3);
    }
}

void PrinceVariant1(const Actor& e, int variant) {
    if (variant == 0) {
        MirroredThunder(e, 0, -1.5f);
        MirroredThunder(e, -1.1f, -1.1f);
        MirroredThunder(e, 1, -1.1f);
    } else if (variant == 1) {
        FireShot(e, 15, 40);
    } else {
        SpawnIceSpike(e, 0, -2.5f, 3);
        SpawnIceSpike(e, 2, -2, 2.5f);
        SpawnIceSpike(e, -2, -2, 2.5f);
    }
}

void PrinceVariant2(const Actor& e, int variant) {
    if (variant == 0) {
        SpawnIceSpike(e, 0, -2.5f, 3);
        SpawnIceSpike(e, 2, -2, 2.5f);
        SpawnIceSpike(e, -2, -2, 2.5f);
        SpawnIceSpike(e, 2.5f, 0, 2);
        SpawnIceSpike(e, -2.5f, 0, 2);
    } else if (variant == 1) {
        for (int i = 0; i < 20; ++i) {
            const float x = Scatter(100, 5);
            const float z = Scatter(100, 5);
            BoltPair(e, x, z, 10);
        }
    } else {
        for (int i = 0; i < 5; ++i) {
            const float x = Scatter(60, 3);
            const float z = Scatter(60, 3);
            SpawnOnBody(e, kEffectMeteor, 2, 20, 0.06f, 6, 2, x, 5, z, kWarmGlow, 18, 150,
                        kElemFire);
        }
    }
}

void SmallFlash(const Actor& e) {
    SpawnOnBody(e, kEffectFlash, 2, 1, 0.01f, 6, 6, 0, 1, 0, kIceWhite, 10);
}

void Prince4Flash(const Actor& e) {
    SpawnFlashA(e, 15, 4);
}

void Stamp(const Actor& e) {
    PlayWave(kWaveBoss);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.025f, 8, 8, 0, 0.01f, 0, kIceWhite, 10);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.025f, 10, 8, 0, 0.8f, 0, kIceWhite, 10);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.025f, 12, 8, 0, 1.6f, 0, kIceWhite, 10);
    SpawnOnBody(e, kEffectBurstUp, 2, 20, 0.03f, 12, 8, 0, 0.5f, 0, kWhite, 14);
}

// Whether `t` lies in one of the eight half-unit windows from `first` on, one unit apart.
bool InEveryUnit(float t, float first) {
    for (int i = 0; i < 8; ++i) {
        const float low = first + static_cast<float>(i);
        if (InWindow(t, {low, low + 0.5f})) return true;
    }
    return false;
}

}  // namespace

bool RunEnemyPrinceMotion0(Actor* enemy) {
    return RunPrinceMotion(enemy, 80, 0, false, PrinceVariant0);
}

bool RunEnemyPrinceMotion1(Actor* enemy) {
    return RunPrinceMotion(enemy, 90, 93, false, PrinceVariant1);
}

bool RunEnemyPrinceMotion2(Actor* enemy) {
    return RunPrinceMotion(enemy, 100, 103, true, PrinceVariant2);
}

bool RunEnemyPrince2Motion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (InWindow(t, {84, 85.5f}) || InWindow(t, {86, 87.5f})) {
        t += 0.12f;
        LungeForward(enemy, 0.1f);
    }
    if (t < 82) TurnToPlayer(enemy);
    if (OnceIn(enemy, {80, 80.2f})) SpawnFlashA(*enemy);
    HitIn(enemy, {{{84, 85.5f}, 0, 1.5f, 1, k6, kReactFlinch},
                  {{86, 87.5f}, 0, 1.5f, 1, k6, kReactFlinch}});
    EndAt(enemy, 90);
    return true;
}

bool RunEnemyPrince2Motion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (InWindow(t, {93, 97})) t += 0.12f;
    if (InWindow(t, {93, 97.5f})) LungeForward(enemy, 0.3f);
    if (t < 93) TurnToPlayer(enemy);
    const int window =
        OnceIn(enemy, {{90, 90.2f}, {94, 94.5f}, {95, 95.5f}, {96, 96.5f}, {97, 97.5f}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window > 0) SmallFlash(*enemy);
    HitIn(enemy, {{{93, 96.5f}, 1, 1.5f, 1, k6, kReactLaunchHigh}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyPrince2Motion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.12f;
    if (InWindow(t, {103, 108})) t += 0.12f;
    if (InWindow(t, {103, 107.5f})) LungeForward(enemy, 0.2f);
    if (t < 102) TurnToPlayer(enemy);
    const int window = OnceIn(enemy, {{100, 100.2f}, {106.5f, 107}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window == 1) SpawnOnBody(*enemy, kEffectBurst, 3, 40, 0.05f, 10, 8, 0, 2, 0, kWhite, 19);
    HitIn(enemy, {{{104, 107.5f}, 2, 1.5f, 1, k6, kReactBlowback}});
    EndAt(enemy, 110);
    return true;
}

bool RunEnemyPrince3Motion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    if (InWindow(t, {82, 84.5f})) t += 0.1f;
    if (InWindow(t, {85, 86.5f})) t += 0.1f;
    if (OnceIn(enemy, {80, 80.2f})) SpawnFlashA(*enemy);
    HitIn(enemy,
          {{{83.5f, 84.5f}, 0, 4, 1, k6, kReactStun}, {{85.5f, 86.5f}, 0, 4, 1, k6, kReactStun}});
    EndAt(enemy, 89);
    return true;
}

bool RunEnemyPrince3Motion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    if (InWindow(t, {93, 95})) t += 0.02f;
    if (InWindow(t, {95, 96.5f})) LungeForward(enemy, 0.3f);
    if (t < 93) TurnToPlayer(enemy);
    const int window =
        OnceIn(enemy, {{90, 90.2f}, {95, 95.3f}, {95.5f, 95.8f}, {96, 96.3f}, {96.5f, 96.8f}});
    if (window == 0) SpawnFlashA(*enemy, 15, 2, kPaleBlue);
    if (window > 0) SpawnOnBody(*enemy, kEffectBurst, 3, 40, 0.05f, 12, 8, 0, 2, 0, kWhite, 22);
    HitIn(enemy, {{{95.5f, 96.5f}, 1, 1.5f, 1, k6, kReactHeavyHit}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyPrince3Motion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    if (InWindow(t, {103, 106})) t += 0.12f;
    if (InWindow(t, {106, 107})) t -= 0.07f;
    if (!(t > 106) || InWindow(t, {106.2f, 106.3f}) || InWindow(t, {106.5f, 106.6f}))
        TurnToPlayer(enemy);
    const int window = OnceIn(enemy, {{100, 100.2f},
                                      {106, 106.1f},
                                      {106.2f, 106.3f},
                                      {106.4f, 106.5f},
                                      {106.6f, 106.7f},
                                      {106.8f, 106.9f}});
    if (window == 0) SpawnFlashA(*enemy);
    if (window > 0) {
        SpawnOnBody(*enemy, kEffectShot, 3, 20, 0.04f, 12, 0.3f, 0, 1.5f, -1, kWhite, 22, 20,
                    kElemNone);
        if (window == 1)
            SpawnOnBody(*enemy, kEffectBurst, 3, 40, 0.025f, 10, 10, 0, 1.5f, 0, kWhite, 22);
    }
    EndAt(enemy, 110);
    return true;
}

bool RunEnemyPrince4Motion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    if (InWindow(t, {84, 85})) t += 0.12f;
    const int window = OnceIn(enemy, {{80, 80.2f}, {83, 83.5f}});
    if (window == 0) Prince4Flash(*enemy);
    if (window == 1) Stamp(*enemy);
    HitIn(enemy, {{{84, 85.5f}, 0, 4, 1.5f, k6, kReactHeavyHit}});
    EndAt(enemy, 89);
    return true;
}

bool RunEnemyPrince4Motion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.08f;
    if (InWindow(t, {94, 103})) t += 0.12f;
    if (t < 94) TurnToPlayer(enemy);
    if (InWindow(t, {90, 90.2f})) Prince4Flash(*enemy);
    if (InEveryUnit(t, 94)) {
        // Each stamp lands farther ahead along the charge.
        const float ahead = -1.5f * (t - 93);
        PlayWave(kWaveBoss);
        SpawnOnBody(*enemy, kEffectFlash, 1, 1, 0.025f, 5, 5, 0, 0.01f, ahead, kIceWhite, 13);
        SpawnOnBody(*enemy, kEffectBurstUp, 2, 10, 0.03f, 5, 5, 0, 0.5f, ahead, kWhite, 14);
    }
    if (InEveryUnit(t, 94.5f)) {
        if (enemy->hitLatch == 0) {
            PlayWave(kWaveCut);
            const float off = t > 95 ? t - 95 : 95 - t;
            enemy->hitFrames[1]->SetPosition(enemy->frame, 0, 1, -1.5f - off * 1.5f);
            HitOnce(enemy, {{94.5f, 102}, 1, 1.5f, 1.2f, k6, kReactLaunchHigh});
        }
    } else {
        enemy->hitLatch = 0;
    }
    EndAt(enemy, 106);
    return true;
}

bool RunEnemyPrince4Motion2(Actor* enemy) {
    float& t = enemy->animTime;
    if (InWindow(t, {110, 111})) g_prince4StampRepeats = 0;
    if (t >= 118 && g_prince4StampRepeats < 5) {
        ++g_prince4StampRepeats;
        t = 114;
    }
    ShowMotionPose(enemy);
    t += 0.08f;
    if (t < 110) t = 110;
    if (InWindow(t, {114, 118})) t += 0.1f;
    const int window = OnceIn(enemy, {{110, 110.2f}, {113, 113.5f}});
    if (window == 0) Prince4Flash(*enemy);
    if (window == 1) Stamp(*enemy);
    HitIn(enemy, {{{114, 115.5f}, 2, 4.5f, 0.5f, k6, kReactHeavyHit},
                  {{116.5f, 118}, 2, 4.5f, 0.5f, k6, kReactHeavyHit}});
    EndAt(enemy, 120);
    return true;
}
