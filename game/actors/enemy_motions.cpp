#include "actors/enemy_motions.h"

#include "actors/enemy_motion_steps.h"
#include "effects/effect_pool.h"

using namespace enemymotion;

const MotionHandler g_enemyMotionTable[kEnemyKindCount * kMotionsPerEnemyKind] = {
    RunEnemyZombieMotion0,   RunEnemyZombieMotion1,   RunEnemyZombieMotion2,
    RunEnemyZombie2Motion0,  RunEnemyZombie2Motion1,  RunEnemyZombieMotion2,
    RunEnemyDullahanMotion0, RunEnemyDullahanMotion1, RunEnemyDullahanMotion2,
    RunEnemyDeathMotion0,    RunEnemyDeathMotion1,    RunEnemyDeathMotion2,
    RunEnemyDeathMotion0,    RunEnemyDeath2Motion1,   RunEnemyDeath2Motion2,
    RunEnemyDeathMotion0,    RunEnemyDeath2Motion1,   RunEnemyDeath3Motion2,
    RunEnemyKnightMotion0,   RunEnemyKnightMotion1,   RunEnemyKnightMotion2,
    RunEnemyKnightMotion0,   RunEnemyZKnightMotion1,  RunEnemyKnightMotion2,
    RunEnemyKnightMotion0,   RunEnemyKnightMotion1,   RunEnemyKnightMotion2,
    RunEnemyMinotaurMotion0, RunEnemyMinotaurMotion1, RunEnemyMinotaurMotion2,
    RunEnemyMinotaurMotion0, RunEnemyMinotaurMotion1, RunEnemyMinotaurMotion2,
    RunEnemyBeastMotion0,    RunEnemyBeastMotion1,    RunEnemyBeastMotion2,
    RunEnemyHunter2Motion0,  RunEnemyHunter2Motion1,  RunEnemyHunter2Motion2,
    RunEnemyVice2Motion0,    RunEnemyVice2Motion1,    RunEnemyVice2Motion2,
    RunEnemyVice2Motion0,    RunEnemyVice2Motion1,    RunEnemyDark2Motion2,
    RunEnemyVice2Motion0,    RunEnemyMystery2Motion1, RunEnemyMystery2Motion2,
    RunEnemyHolyMotion0,     RunEnemyHolyMotion1,     RunEnemyHolyMotion2,
    RunEnemySatanMotion0,    RunEnemySatanMotion1,    RunEnemySatanMotion2,
    RunEnemyBaskaMotion0,    RunEnemyBaskaMotion1,    RunEnemyBaskaMotion2,
    RunEnemyDornMotion0,     RunEnemyDornMotion1,     RunEnemyDornMotion2,
    RunEnemyPrinceMotion0,   RunEnemyPrinceMotion1,   RunEnemyPrinceMotion2,
    RunEnemyPrince2Motion0,  RunEnemyPrince2Motion1,  RunEnemyPrince2Motion2,
    RunEnemyPrince3Motion0,  RunEnemyPrince3Motion1,  RunEnemyPrince3Motion2,
    RunEnemyPrince4Motion0,  RunEnemyPrince4Motion1,  RunEnemyPrince4Motion2,
};

namespace {

constexpr float k6 = 0.06f;
constexpr float k8 = 0.08f;

// The plain strike most kinds open with: a base step, a fast part, and one window in which the
// body lunges and hits.
struct Strike {
    float step;
    AnimWindow fast;
    float fastStep;
    AnimWindow lunge;
    float lungeDistance;
    BodyHit hit;
    float end;
};

bool RunStrike(Actor* enemy, const Strike& s) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += s.step;
    if (InWindow(t, s.fast)) t += s.fastStep;
    if (InWindow(t, s.lunge)) LungeForward(enemy, s.lungeDistance);
    HitIn(enemy, {s.hit});
    EndAt(enemy, s.end);
    return true;
}

// The breath of the zombies: a flash on every step of [90.8, 91], then once in [92.9, 93] a
// breath shot with its burst.
struct Breath {
    float speed, scale, size;
    Colour colour;
};

void BreatheAt(Actor* enemy, const Breath& b) {
    const float t = enemy->animTime;
    if (InWindow(t, {90.8f, 91})) {
        SpawnFlashA(*enemy);
        enemy->effectLatch = 1;
    } else if (!InWindow(t, {92.9f, 93})) {
        enemy->effectLatch = 0;
    } else if (enemy->effectLatch == 0) {
        SpawnOnBody(*enemy, kEffectShot, 2, 20, b.speed, b.scale, b.size, 0, 1, -1, b.colour, 14,
                    static_cast<float>(enemy->attack), kElemNone);
        SpawnOnBody(*enemy, kEffectBurst, 2, 40, 0.025f, 6, 4, 0, 1, 0, b.colour, 14);
        enemy->effectLatch = 1;
    }
}

// The zombies' motion 1: the breath, then a lunge from 95.5 that hits only for zombie2.
bool RunBreathMotion(Actor* enemy, const Breath& breath, bool bodyHit) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.06f;
    BreatheAt(enemy, breath);
    if (InWindow(t, {93, 97})) {
        t += 0.1f;
        if (t >= 95.5f) {
            LungeForward(enemy, 0.05f);
            if (bodyHit) HitOnce(enemy, {{95.5f, 97}, 1, 0.5f, 1, k8, kReactHeavyHit});
        } else {
            enemy->hitLatch = 0;
        }
    }
    EndAt(enemy, 100);
    return true;
}

// Death2's ice and Death3's fire: a flash of `flashCount` particles on every step of
// [100.8, 101], once in [105.8, 106] the spell, a fast part and a body hit.
bool RunCasterMotion2(Actor* enemy, int flashCount, void (*spell)(const Actor&)) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {100.8f, 101})) {
        SpawnFlashA(*enemy, flashCount);
        enemy->effectLatch = 1;
    } else if (!InWindow(t, {105.8f, 106})) {
        enemy->effectLatch = 0;
    } else if (enemy->effectLatch == 0) {
        spell(*enemy);
        enemy->effectLatch = 1;
    }
    if (InWindow(t, {103, 107})) t += 0.1f;
    HitIn(enemy, {{{104, 106.5f}, 2, 0.5f, 1.5f, k6, kReactFlinch}});
    EndAt(enemy, 110);
    return true;
}

void CastIceSpike(const Actor& e) {
    SpawnOnBody(e, kEffectIceCrystals, 8, 20, 0.07f, 1.5f, 1.5f, 0, 0, -2, {0.8f, 0.8f, 1}, 17,
                static_cast<float>(e.attack), kElemIce);
    SpawnOnBody(e, kEffectBurstUp, 3, 30, 0.025f, 6, 3, 0, 0.2f, -2, kIceWhite, 21);
    SpawnOnBody(e, kEffectFlash, 1, 1, 0.005f, 6, 6, 0, 0.2f, -2, kIceWhite, 10);
}

void CastFireShot(const Actor& e) {
    SpawnOnBody(e, kEffectShot, 3, 20, 0.02f, 8, 0.15f, 0, 1, -1, kWhite, 19,
                static_cast<float>(e.attack), kElemFire);
    SpawnOnBody(e, kEffectBurst, 3, 40, 0.025f, 6, 4, 0, 1, 0, kWhite, 19);
}

}  // namespace

bool RunEnemyZombieMotion0(Actor* enemy) {
    return RunStrike(
        enemy, {0.08f, {83, 87}, 0.1f, {0, 0}, 0, {{85, 86.5f}, 0, 1.0f, 1, k6, kReactFlinch}, 90});
}

bool RunEnemyZombie2Motion0(Actor* enemy) {
    return RunStrike(
        enemy, {0.08f, {83, 87}, 0.1f, {0, 0}, 0, {{85, 86.5f}, 0, 0.5f, 1, k6, kReactFlinch}, 90});
}

bool RunEnemyZombieMotion1(Actor* enemy) {
    return RunBreathMotion(enemy, {0.04f, 6, 0.1f, {0.8f, 1, 0.8f}}, false);
}

bool RunEnemyZombie2Motion1(Actor* enemy) {
    return RunBreathMotion(enemy, {0.02f, 8, 0.15f, {1, 0.8f, 0.9f}}, true);
}

bool RunEnemyZombieMotion2(Actor* enemy) {
    return RunStrike(enemy, {0.08f,
                             {103, 107},
                             0.1f,
                             {104.5f, 106.5f},
                             0.1f,
                             {{104.5f, 106.5f}, 2, 0.5f, 1.5f, k8, kReactHeavyHit},
                             110});
}

bool RunEnemyDullahanMotion0(Actor* enemy) {
    return RunStrike(enemy, {0.12f,
                             {83, 87},
                             0.1f,
                             {85, 86.5f},
                             0.1f,
                             {{85, 86.5f}, 0, 0.5f, 1, k6, kReactFlinch},
                             90});
}

bool RunEnemyDullahanMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.06f;
    if (InWindow(t, {90.8f, 91})) {
        SpawnFlashA(*enemy);
        enemy->effectLatch = 1;
    } else if (!InWindow(t, {92.9f, 93})) {
        enemy->effectLatch = 0;
    } else if (enemy->effectLatch == 0) {
        SpawnOnBody(*enemy, kEffectLightningMoving, 7, 20, 0.02f, 10, 1, 0, 0.2f, -1.5f, kPaleBlue,
                    16, static_cast<float>(enemy->attack), kElemThunder);
        SpawnOnBody(*enemy, kEffectSparkCloud, 2, 10, 0.02f, 10, 1.5f, 0, 0.4f, -1.5f, kWarmGlow,
                    18, 0.07f);
        enemy->effectLatch = 1;
    }
    if (InWindow(t, {93, 97})) t += 0.1f;
    if (InWindow(t, {95.5f, 97})) LungeForward(enemy, 0.05f);
    HitIn(enemy, {{{95.5f, 96.5f}, 1, 0.5f, 1, k8, kReactHeavyHit}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyDullahanMotion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {103, 107}) || InWindow(t, {109, 112})) t += 0.12f;
    if (InWindow(t, {105, 106.5f}) || InWindow(t, {109, 111.5f})) LungeForward(enemy, 0.05f);
    HitIn(enemy, {{{105, 106.5f}, 2, 0.5f, 0.8f, k8, kReactFlinch},
                  {{109, 111.5f}, 2, 0.5f, 1.3f, k8, kReactKnockdown}});
    EndAt(enemy, 115);
    return true;
}

bool RunEnemyDeathMotion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {83, 87}) && t < 86.5f) t += 0.1f;
    if (InWindow(t, {85, 86.5f})) LungeForward(enemy, 0.1f);
    HitIn(enemy, {{{85, 86.5f}, 0, 0.5f, 1, k6, kReactFlinch}});
    EndAt(enemy, 90);
    return true;
}

bool RunEnemyDeathMotion1(Actor* enemy) {
    return RunStrike(enemy, {0.08f,
                             {93, 97},
                             0.1f,
                             {95.5f, 97},
                             0.4f,
                             {{95.5f, 96.5f}, 1, 0.5f, 1.2f, k8, kReactHeavyHit},
                             100});
}

bool RunEnemyDeath2Motion1(Actor* enemy) {
    return RunStrike(enemy, {0.08f,
                             {93, 97},
                             0.1f,
                             {95.5f, 97},
                             0.4f,
                             {{95.5f, 96.5f}, 2, 0.5f, 1.2f, k8, kReactHeavyHit},
                             100});
}

bool RunEnemyDeathMotion2(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {103, 117})) t += 0.1f;
    constexpr AnimWindow kSweeps[7] = {{103, 104}, {105, 106}, {107, 108}, {109, 110},
                                       {111, 112}, {113, 114}, {115, 116}};
    bool sweeping = false;
    for (const AnimWindow& w : kSweeps)
        sweeping |= InWindow(t, w);
    if (sweeping) {
        // The blade's point runs along the arc: close at the ends, 4 ahead in the middle.
        const float dz = (t > 110 ? t - 110 : 110 - t) * 0.5f - 4;
        enemy->hitFrames[2]->SetPosition(enemy->frame, 0, 1, dz);
        HitOnce(enemy, {{103, 116}, 2, 1.5f, 0.3f, k8, kReactFlinch});
    } else {
        enemy->hitLatch = 0;
    }
    EndAt(enemy, 120);
    return true;
}

bool RunEnemyDeath2Motion2(Actor* enemy) {
    return RunCasterMotion2(enemy, 30, CastIceSpike);
}

bool RunEnemyDeath3Motion2(Actor* enemy) {
    return RunCasterMotion2(enemy, 15, CastFireShot);
}

bool RunEnemyKnightMotion0(Actor* enemy) {
    return RunStrike(enemy, {0.1f,
                             {83, 87},
                             0.12f,
                             {85, 86.5f},
                             0.1f,
                             {{85, 86.5f}, 0, 0.5f, 1, k8, kReactFlinch},
                             90});
}

bool RunEnemyKnightMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {93, 97})) {
        t += 0.1f;
        LungeForward(enemy, 0.2f);
        if (t >= 95.5f) LungeForward(enemy, 0.2f);
    }
    HitIn(enemy, {{{95.5f, 96.5f}, 1, 0.8f, 1.2f, k8, kReactKnockdown}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyZKnightMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {93, 97})) {
        t += 0.1f;
        if (t >= 95.5f) LungeForward(enemy, 0.5f);
    }
    HitIn(enemy, {{{95.5f, 96.5f}, 1, 0.8f, 1.2f, k8, kReactKnockdown}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyKnightMotion2(Actor* enemy) {
    return RunStrike(enemy, {0.1f,
                             {103, 107},
                             0.12f,
                             {104.5f, 106.5f},
                             0.1f,
                             {{104.5f, 106.5f}, 2, 0.5f, 1.5f, k8, kReactHeavyHit},
                             110});
}

bool RunEnemyMinotaurMotion0(Actor* enemy) {
    return RunStrike(enemy, {0.1f,
                             {83, 87},
                             0.1f,
                             {85, 86.5f},
                             0.1f,
                             {{85, 86.5f}, 0, 1.0f, 1, k8, kReactBlowback},
                             90});
}

bool RunEnemyMinotaurMotion1(Actor* enemy) {
    return RunStrike(enemy, {0.08f,
                             {93, 97},
                             0.1f,
                             {95.5f, 97},
                             0.4f,
                             {{95.5f, 96.5f}, 1, 0.5f, 1.2f, k8, kReactLaunch},
                             100});
}

bool RunEnemyMinotaurMotion2(Actor* enemy) {
    return RunStrike(enemy, {0.1f,
                             {103, 107},
                             0.1f,
                             {104.5f, 106.5f},
                             0.1f,
                             {{104.5f, 106.5f}, 2, 1.0f, 1.5f, k8, kReactStun},
                             110});
}

bool RunEnemyBeastMotion0(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {83.5f, 84.5f}) || InWindow(t, {85.5f, 86.5f})) {
        t += 0.1f;
        LungeForward(enemy, 0.1f);
        HitOnce(enemy, {{83.5f, 86.5f}, 0, 1.0f, 0.8f, k8, kReactFlinch});
    } else if (InWindow(t, {83, 87})) {
        enemy->hitLatch = 0;
    }
    EndAt(enemy, 90);
    return true;
}

bool RunEnemyBeastMotion1(Actor* enemy) {
    ShowMotionPose(enemy);
    float& t = enemy->animTime;
    t += 0.1f;
    if (InWindow(t, {93, 97})) {
        t += 0.05f;
        LungeForward(enemy, 0.2f);
    }
    HitIn(enemy, {{{95, 96.5f}, 1, 0.5f, 1.2f, k8, kReactHeavyHit}});
    EndAt(enemy, 100);
    return true;
}

bool RunEnemyBeastMotion2(Actor* enemy) {
    return RunStrike(enemy, {0.1f,
                             {103, 107},
                             0.2f,
                             {105, 107},
                             0.1f,
                             {{105, 107}, 2, 1.0f, 1.5f, k8, kReactStun},
                             110});
}
