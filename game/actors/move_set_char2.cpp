#include "actors/move_set_char2.h"

#include "actors/action_states.h"
#include "actors/cast_flash.h"
#include "actors/motion_steps.h"
#include "actors/special_moves.h"

namespace {

constexpr int kBlade = 1;  // hitFrames[1] hangs at the great sword's blade

// A thunder strike from the blade with `factor` times the attack power.
MotionBlow Cut(const Actor* player, float reach, float factor, float knock, int reaction) {
    return {player->hitFrames[kBlade],
            reach,
            static_cast<float>(player->attack) * factor,
            knock,
            kElemThunder,
            reaction};
}

void SpawnBladeTrail(const Actor* player) {
    SpawnEffect(2, 3, player->slot, player->hitFrames[kBlade], 60, 0.06f, 8, 8, 0, 0.05f, -0.1f, 1,
                1, 1, 20, 0, 0);
}

// The common body of a swing: step, fast part, lunge and sound; the hit comes after its effects.
struct Swing {
    float step;
    float fastLow, fastHigh, fast;
    float lunge;
    float soundLow;
};

void RunSwing(Actor* player, const Swing& s) {
    float& t = player->animTime;
    t += s.step;
    if (InWindow(t, s.fastLow, s.fastHigh)) t += s.fast;
    if (InWindow(t, s.fastLow, s.fastHigh)) LungeForward(player, s.lunge);
    if (InWindow(t, s.soundLow, s.soundLow + 0.5f)) PlaySwing();
}

}  // namespace

bool RunChar2Motion00Slash(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.14f;
    if (InWindow(t, 83, 87)) t += 0.08f;
    if (InWindow(t, 83, 86.5f)) LungeForward(player, 0.1f);
    if (InWindow(t, 83, 83.5f)) PlaySwing();
    HitInWindow(player, InWindow(t, 84.5f, 86.5f), Cut(player, 1.5f, 1.1f, 0.04f, kReactFlinch));
    if (InWindow(t, 87, 90)) t = 96;
    if (t >= 99) EndMotion(player);
    return true;
}

bool RunChar2Motion01Slash(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.14f, 90, 92.5f, 0.08f, 0.1f, 90});
    HitInWindow(player, InWindow(player->animTime, 91, 92.5f),
                Cut(player, 1.5f, 1.2f, 0.06f, kReactKnockdown));
    if (player->animTime >= 95) EndMotion(player);
    return true;
}

bool RunChar2Motion02Slash(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.14f, 103, 107.5f, 0.16f, 0.1f, 103});
    HitInWindow(player, InWindow(player->animTime, 104.5f, 107.5f),
                Cut(player, 1.5f, 1.3f, 0.04f, kReactHeavyHit));
    float& t = player->animTime;
    if (InWindow(t, 108, 110)) t = 117;
    if (t >= 120) EndMotion(player);
    return true;
}

bool RunChar2Motion03Slash(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.1f, 111, 112.5f, 0.12f, 0.1f, 111});
    HitInWindow(player, InWindow(player->animTime, 111, 112.5f),
                Cut(player, 1.0f, 1.4f, 0.06f, kReactLaunchHigh));
    if (player->animTime >= 116) EndMotion(player);
    return true;
}

bool RunChar2Motion04SkillType1(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.1f, 123, 126.5f, 0.1f, 0.2f, 123});
    float& t = player->animTime;
    const bool flash = CastFlashWindow(player, 120, 120.5f);
    const bool trail = EffectWindow(player, 123.5f, 124, [&] { SpawnBladeTrail(player); });
    if (!flash && !trail) player->effectLatch = 0;
    HitInWindow(player, InWindow(t, 125.5f, 126.5f),
                Cut(player, 1.5f, 1.5f, 0.06f, kReactKnockdown));
    if (ChainFrom(player, 130, 1, StartSpecialMoveChar2)) return true;
    if (t >= 130) EndSpecialMotion(player);
    return true;
}

bool RunChar2Motion05SkillType2(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.14f, 123, 126.5f, 0.06f, 0.3f, 123});
    float& t = player->animTime;
    if (!CastFlashWindow(player, 120, 120.5f)) player->effectLatch = 0;
    HitInWindow(player, InWindow(t, 125.5f, 126.5f), Cut(player, 1.5f, 1.3f, 0.06f, kReactStun));
    if (ChainFrom(player, 130, 2, StartSpecialMoveChar2)) return true;
    if (t >= 130) EndSpecialMotion(player);
    return true;
}

bool RunChar2Motion06SkillType3(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.18f;
    if (InWindow(t, 134.5f, 137.5f) || InWindow(t, 138.5f, 140.5f)) t += 0.1f;
    if (InWindow(t, 140.5f, 141)) t -= 0.1f;
    if (InWindow(t, 134, 140.5f)) LungeForward(player, 0.15f);
    if (InWindow(t, 133, 133.5f)) PlaySwing();
    if (!CastFlashWindow(player, 130, 130.5f)) player->effectLatch = 0;
    HitInWindow(player, InWindow(t, 134.5f, 137) || InWindow(t, 139, 140.5f),
                Cut(player, 1.5f, 1.0f, 0.06f, kReactKnockdown));
    if (ChainFrom(player, 141, 3, StartSpecialMoveChar2)) return true;
    if (t >= 144) EndSpecialMotion(player);
    return true;
}

bool RunChar2Motion07SkillType4(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.14f, 153, 156.5f, 0.16f, 0.1f, 153});
    float& t = player->animTime;
    const bool flash = CastFlashWindow(player, 150, 150.5f);
    const bool bolt =
        EffectWindow(player, 156, 156.5f, [&] { SpawnLightningAt(*player, 20, 10, 0, -2.5f, 8); });
    if (!flash && !bolt) player->effectLatch = 0;
    HitInWindow(player, InWindow(t, 154.5f, 156.5f),
                Cut(player, 1.5f, 1.1f, 0.06f, kReactKnockdown));
    if (ChainFrom(player, 160, 4, StartSpecialMoveChar2)) return true;
    if (t >= 160) EndSpecialMotion(player);
    return true;
}

bool RunChar2Motion08SkillType5(Actor* player) {
    ShowMotionPose(player);
    RunSwing(player, {0.12f, 163, 166.5f, 0.15f, 0.1f, 163});
    float& t = player->animTime;
    const bool flash = CastFlashWindow(player, 160, 160.5f);
    const bool bolt =
        EffectWindow(player, 166, 166.5f, [&] { SpawnLightningAt(*player, 20, 10, 0, -2.5f, 8); });
    if (!flash && !bolt) player->effectLatch = 0;
    HitInWindow(player, InWindow(t, 164.5f, 166.5f),
                Cut(player, 1.5f, 1.8f, 0.06f, kReactLaunchHigh));
    if (ChainFrom(player, 170, 5, StartSpecialMoveChar2)) return true;
    if (t >= 170) EndSpecialMotion(player);
    return true;
}

bool RunChar2Motion09SkillType6(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.14f;
    if (InWindow(t, 173, 177)) t += 0.06f;
    if (InWindow(t, 173, 184)) t += 0.08f;
    if (InWindow(t, 173, 182.5f)) LungeForward(player, 0.1f);
    if (InWindow(t, 173, 173.5f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 170, 170.5f);
    const bool bolts = EffectWindow(player, 183, 183.5f, [&] {
        SpawnLightningAt(*player, 20, 10, 0, -3.5f, 8);
        SpawnLightningAt(*player, 20, 10, 1, -2.5f, 8);
        SpawnLightningAt(*player, 20, 10, -1, -2.5f, 8);
    });
    if (!flash && !bolts) player->effectLatch = 0;
    if (InWindow(t, 174.5f, 176.5f))
        HitOnceGuarded(*player, player->hitLatch, Cut(player, 1.5f, 1.6f, 0.06f, kReactHeavyHit));
    else if (InWindow(t, 181.5f, 183.5f))
        HitOnceGuarded(*player, player->hitLatch, Cut(player, 1.5f, 2.0f, 0.06f, kReactStagger));
    else
        player->hitLatch = 0;
    if (ChainFrom(player, 187, 6, StartSpecialMoveChar2)) return true;
    if (t >= 187) EndSpecialMotion(player);
    return true;
}

bool RunChar2Motion10MagicCast(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    int& counter = player->effectLatch;
    if (InWindow(t, 61, 61.3f)) PlaySwing();
    if (InWindow(t, 60, 60.5f)) {
        if (FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
    } else if (InWindow(t, 61, 62)) {
        const int command = player->command;
        if (command == 7 && counter < 20) {
            SpawnOnBody(*player, 14, 7, 20, 0.02f, 10, 1, 0, 0.2f, -1.5f, {0.7f, 0.7f, 1}, 16, 20,
                        kElemThunder);
            SpawnOnBody(*player, 15, 2, 10, 0.02f, 10, 1.5f, 0, 0.4f, -1.5f, {1, 0.9f, 0.7f}, 18,
                        0.07f);
            counter += 20;
        } else if ((command == 8 && counter < 20) || (command == 9 && counter < 40)) {
            if (counter % 2 == 0) {
                const float x = RandomSpotCoordinate();
                const float z = RandomSpotCoordinate();
                SpawnLightningAt(*player, 3, 3, x, z, 20);
            }
            ++counter;
        } else {
            counter = 0;
            t = 62;
        }
    }
    FinishCast(player, counter > 0, StartSpecialMoveChar2);
    return true;
}

const MotionHandler g_char2MotionTable[kChar2MotionCount] = {
    RunChar2Motion00Slash,      RunChar2Motion01Slash,      RunChar2Motion02Slash,
    RunChar2Motion03Slash,      RunChar2Motion04SkillType1, RunChar2Motion05SkillType2,
    RunChar2Motion06SkillType3, RunChar2Motion07SkillType4, RunChar2Motion08SkillType5,
    RunChar2Motion09SkillType6, RunChar2Motion10MagicCast,
};
