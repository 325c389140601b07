#include "actors/move_set_char3.h"

#include "actors/action_states.h"
#include "actors/cast_flash.h"
#include "actors/motion_steps.h"
#include "actors/special_moves.h"

int g_char3TrainRepeats = 0;
int g_char3FlurryRepeats = 0;

namespace {

constexpr int kSpearPoint = 1;  // hitFrames[1] hangs at the spear's point

// A thrust without element: `factor` times the attack power.
MotionBlow Thrust(const Actor* player, float factor, int reaction, float knock = 0.06f) {
    return {player->hitFrames[kSpearPoint],
            1.5f,
            static_cast<float>(player->attack) * factor,
            knock,
            kElemNone,
            reaction};
}

// Step, fast part and lunge of a thrust: the fast part and the lunge may cover different ranges.
struct Thrusting {
    float step;
    float fastLow, fastHigh, fast;
    float lungeLow, lungeHigh, lunge;
};

void Advance(Actor* player, const Thrusting& s) {
    float& t = player->animTime;
    t += s.step;
    if (InWindow(t, s.fastLow, s.fastHigh)) t += s.fast;
    if (InWindow(t, s.lungeLow, s.lungeHigh)) LungeForward(player, s.lunge);
}

void SwingSoundAt(const Actor* player, float low) {
    if (InWindow(player->animTime, low, low + 0.5f)) PlaySwing();
}

// The whirlwind of the magic cast, chosen by the command.
void RaiseWhirlwind(const Actor* player) {
    struct Whirlwind {
        int pieces;
        float size, z;
    };
    constexpr Whirlwind kByCommand[3] = {{12, 1.0f, -3.0f}, {11, 1.2f, -1.5f}, {8, 1.8f, 0}};
    const int command = player->command;
    if (command < 7 || command > 9) return;
    const Whirlwind& w = kByCommand[command - 7];
    SpawnOnBody(*player, 9, 10, w.pieces, 0.04f, w.size, w.size, 0, 0.01f, w.z, {0.6f, 0.9f, 0.8f},
                23, 20, kElemNone);
}

}  // namespace

bool RunChar3Motion00Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.14f, 83, 85, 0.08f, 83, 85, 0.1f});
    float& t = player->animTime;
    SwingSoundAt(player, 83);
    HitInWindow(player, InWindow(t, 84, 84.5f), Thrust(player, 1.1f, kReactStagger));
    if (InWindow(t, 86, 90)) t = 96;
    if (t >= 98) EndMotion(player);
    return true;
}

bool RunChar3Motion01Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.14f, 86, 87, 0.1f, 86, 87, 0.1f});
    float& t = player->animTime;
    SwingSoundAt(player, 86);
    HitInWindow(player, InWindow(t, 86, 86.5f), Thrust(player, 0.7f, kReactStagger));
    if (InWindow(t, 88, 95)) t = 96;
    if (t >= 98) EndMotion(player);
    return true;
}

bool RunChar3Motion02Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.14f, 88, 89, 0.1f, 88, 89, 0.1f});
    float& t = player->animTime;
    SwingSoundAt(player, 88);
    HitInWindow(player, InWindow(t, 88, 88.5f), Thrust(player, 0.8f, kReactHeavyHit));
    if (InWindow(t, 90, 95)) t = 96;
    if (t >= 98) EndMotion(player);
    return true;
}

bool RunChar3Motion03Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.08f, 91, 93, 0.14f, 91, 93, 0.1f});
    SwingSoundAt(player, 92);
    HitInWindow(player, InWindow(player->animTime, 92, 92.5f),
                Thrust(player, 1.4f, kReactLaunchHigh));
    if (player->animTime >= 95) EndMotion(player);
    return true;
}

bool RunChar3Motion04Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.12f, 132, 136.5f, 0.14f, 132, 136, 0.1f});
    float& t = player->animTime;
    SwingSoundAt(player, 132);
    HitInWindow(player, InWindow(t, 134, 135), Thrust(player, 1.5f, kReactFlinch));
    if (InWindow(t, 137, 140)) t = 152;
    if (t >= 154) EndMotion(player);
    return true;
}

bool RunChar3Motion05Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.1f, 137, 145.5f, 0.3f, 137.5f, 145.5f, 0.05f});
    float& t = player->animTime;
    HitInWindow(player, InWindow(t, 139, 145.5f), Thrust(player, 1.2f, kReactFlinch));
    if (InWindow(t, 146, 150)) t = 155;
    if (t >= 157) EndMotion(player);
    return true;
}

bool RunChar3Motion06Thrust(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.1f, 146, 148.5f, 0.08f, 146, 148, 0.15f});
    SwingSoundAt(player, 146);
    HitInWindow(player, InWindow(player->animTime, 146.5f, 148),
                Thrust(player, 1.8f, kReactHeavyHit));
    if (player->animTime >= 151) EndMotion(player);
    return true;
}

bool RunChar3Motion07SkillType4(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.14f, 103, 104.5f, 0.06f, 103, 105, 0.1f});
    CastFlashAt(player, 100, 100.5f);
    SwingSoundAt(player, 103);
    HitInWindow(player, InWindow(player->animTime, 103.5f, 104.5f),
                Thrust(player, 1.4f, kReactLaunchHigh));
    if (ChainFrom(player, 105, 4, StartSpecialMoveChar3)) return true;
    if (player->animTime >= 107) EndSpecialMotion(player);
    return true;
}

bool RunChar3Motion08SkillType5(Actor* player) {
    float& t = player->animTime;
    if (InWindow(t, 110, 111)) g_char3TrainRepeats = 0;
    if (t >= 118 && g_char3TrainRepeats < 1) {
        t = 112;
        ++g_char3TrainRepeats;
    }
    ShowMotionPose(player);
    t += 0.14f;
    constexpr float kThrusts[3] = {112, 114, 116};
    bool thrusting = false;
    for (float low : kThrusts) {
        if (!InWindow(t, low, low + 1)) continue;
        t += 0.16f;
        if (InWindow(t, low, low + 1)) LungeForward(player, 0.05f);
    }
    CastFlashAt(player, 110, 110.5f);
    for (float low : kThrusts)
        if (InWindow(t, low, low + 0.5f)) PlaySwing();
    for (float low : kThrusts)
        thrusting = thrusting || InWindow(t, low, low + 1);
    HitInWindow(player, thrusting, Thrust(player, 0.6f, kReactHeavyHit, 0.12f));
    if (ChainFrom(player, 118, 5, StartSpecialMoveChar3)) return true;
    if (t >= 120) EndSpecialMotion(player);
    return true;
}

bool RunChar3Motion09SkillType6(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.1f, 123, 125, 0.04f, 123, 125, 0.4f});
    CastFlashAt(player, 120, 120.5f);
    SwingSoundAt(player, 123);
    HitInWindow(player, InWindow(player->animTime, 123.5f, 124.5f),
                Thrust(player, 1.6f, kReactHeavyHit));
    if (ChainFrom(player, 126, 6, StartSpecialMoveChar3)) return true;
    if (player->animTime >= 128) EndSpecialMotion(player);
    return true;
}

bool RunChar3Motion10SkillType1(Actor* player) {
    ShowMotionPose(player);
    Advance(player, {0.14f, 162, 167, 0.12f, 162, 167, 0.3f});
    CastFlashAt(player, 160, 160.5f);
    SwingSoundAt(player, 162);
    HitInWindow(player, InWindow(player->animTime, 163, 165),
                Thrust(player, 1.2f, kReactKnockdown));
    if (ChainFrom(player, 167, 1, StartSpecialMoveChar3)) return true;
    if (player->animTime >= 169) EndSpecialMotion(player);
    return true;
}

bool RunChar3Motion11SkillType2(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (InWindow(t, 172, 176.5f)) t += 0.08f;
    if (InWindow(t, 172, 179.5f)) t += 0.12f;
    if (InWindow(t, 174, 179.5f)) LungeForward(player, 0.2f);
    CastFlashAt(player, 170, 170.5f);
    SwingSoundAt(player, 172);
    if (InWindow(t, 173, 175))
        HitOnceGuarded(*player, player->hitLatch, Thrust(player, 1.1f, kReactFlinch));
    else if (InWindow(t, 177, 179))
        HitOnceGuarded(*player, player->hitLatch, Thrust(player, 1.6f, kReactKnockdown));
    else
        player->hitLatch = 0;
    if (ChainFrom(player, 180, 2, StartSpecialMoveChar3)) return true;
    if (t >= 182) EndSpecialMotion(player);
    return true;
}

bool RunChar3Motion12SkillType3(Actor* player) {
    float& t = player->animTime;
    if (InWindow(t, 185, 186)) g_char3FlurryRepeats = 0;
    if (t >= 192) {
        if (g_char3FlurryRepeats < 5) {
            t = 188;
            ++g_char3FlurryRepeats;
        } else if (g_char3FlurryRepeats == 5) {
            t = 193;
            g_char3FlurryRepeats = 6;
        }
    }
    ShowMotionPose(player);
    t += 0.15f;
    if (InWindow(t, 188, 192)) t += 0.1f;
    const bool stab = InWindow(t, 188, 188.5f) || InWindow(t, 189, 189.5f) ||
                      InWindow(t, 190, 190.5f) || InWindow(t, 191, 191.5f);
    HitInWindow(player, stab, Thrust(player, 0.8f, kReactStagger, 0.12f));
    if (ChainFrom(player, 193, 3, StartSpecialMoveChar3)) return true;
    if (t >= 196) EndSpecialMotion(player);
    return true;
}

bool RunChar3Motion13MagicCast(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    int& counter = player->effectLatch;
    if (InWindow(t, 61, 61.3f)) PlaySwing();
    if (InWindow(t, 60, 60.5f)) {
        if (FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
    } else if (InWindow(t, 61, 62)) {
        if (counter == 0) RaiseWhirlwind(player);
        ++counter;
    } else {
        counter = 0;
    }
    FinishCast(player, counter > 0 && counter < 80, StartSpecialMoveChar3);
    return true;
}

const MotionHandler g_char3MotionTable[kChar3MotionCount] = {
    RunChar3Motion00Thrust,     RunChar3Motion01Thrust,     RunChar3Motion02Thrust,
    RunChar3Motion03Thrust,     RunChar3Motion04Thrust,     RunChar3Motion05Thrust,
    RunChar3Motion06Thrust,     RunChar3Motion07SkillType4, RunChar3Motion08SkillType5,
    RunChar3Motion09SkillType6, RunChar3Motion10SkillType1, RunChar3Motion11SkillType2,
    RunChar3Motion12SkillType3, RunChar3Motion13MagicCast,
};
