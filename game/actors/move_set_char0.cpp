#include "actors/move_set_char0.h"

#include "actors/action_states.h"
#include "actors/hit_resolution.h"
#include "actors/move_set_char0_skills.h"
#include "actors/special_moves.h"
#include "d3drm/d3drm.h"
#include "engine/sound_effects.h"
#include "field/effect_pool.h"
#include "scenes/save_files.h"

int g_skillStage = 0;

namespace {

constexpr int kRightBlade = 0;  // hitFrames[0] hangs at the tip of the right-hand sword
constexpr int kLeftBlade = 1;
constexpr int kWaveSwing = 2;
constexpr SwordRecord kNoSword = {};

// A closed window [low, high] on the animation time.
bool In(float t, float low, float high) {
    return t >= low && !(t > high);
}

// An open window (low, high).
bool Inside(float t, float low, float high) {
    return t > low && t < high;
}

const SwordRecord& Right() {
    return SwordAt(g_liveRecord.rightSword);
}

const SwordRecord& Left() {
    return SwordAt(g_liveRecord.leftSword);
}

void ShowPose(Actor* player) {
    if (player->animSet) player->animSet->SetTime(player->animTime);
}

void Swing() {
    PlayWave(kWaveSwing);
}

// One step of `distance` forwards: models face their local -z.
void Lunge(Actor* player, float distance) {
    if (player->frame) player->frame->SetPosition(player->frame, 0, 0, -distance);
}

struct Blow {
    int blade;
    float reach;
    float power;
    float push;
    int element;
    int reaction;
};

bool Strike(Actor* player, const Blow& blow) {
    return ApplyAttackHit(player->hitFrames[blow.blade], player->slot, blow.reach, blow.power,
                          blow.push, blow.element, blow.reaction) == 0;
}

// A hit window: tested on every step until it hits once.
void HitOnce(Actor* player, const Blow& blow) {
    if (player->hitLatch == 0 && Strike(player, blow)) player->hitLatch = 1;
}

// Both blades in the same step; either hit closes the window.
void HitWithBoth(Actor* player, const Blow& left, const Blow& right) {
    if (player->hitLatch != 0) return;
    const bool leftHit = Strike(player, left);
    const bool rightHit = Strike(player, right);
    if (leftHit || rightHit) player->hitLatch = 1;
}

// The right blade is tried only when the left one hit nothing.
void HitLeftThenRight(Actor* player, const Blow& left, const Blow& right) {
    if (player->hitLatch != 0) return;
    if (Strike(player, left) || Strike(player, right)) player->hitLatch = 1;
}

Blow RightBlow(float reach, float power, float push, int reaction) {
    return {kRightBlade, reach, power, push, Right().element, reaction};
}

Blow LeftBlow(float reach, float power, float push, int reaction) {
    return {kLeftBlade, reach, power, push, Left().element, reaction};
}

void CastFlashAt(Actor* player, float low, float high) {
    if (!In(player->animTime, low, high)) {
        player->effectLatch = 0;
    } else if (player->effectLatch == 0) {
        SpawnCastFlash(*player, 15);
        player->effectLatch = 1;
    }
}

// A pending command other than the one that started this request takes over.
bool ChainRequest(Actor* player, float from, int ownCommand) {
    if (player->animTime >= from && player->command > 0 && player->command != ownCommand) {
        StartSpecialMoveChar0(player);
        return true;
    }
    return false;
}

// The end of a basic strike: buffered presses go, a charged command stays for the idle step.
void EndStrike(Actor* player) {
    ReturnToIdle(player);
    ClearPressQueue(player);
}

void EndRequest(Actor* player) {
    ReturnToIdle(player);
    ClearPressQueueAndCommand(player);
}

}  // namespace

const SwordRecord& SwordAt(int index) {
    return index >= 0 && index < kSwordCount ? g_swordTable[index] : kNoSword;
}

void SpawnCastFlash(const Actor& actor, int count) {
    SpawnEffect(20, 2, actor.slot, actor.frame, count, 0.03f, 2, 6, 0, 1, 0, 0.7f, 1, 0.9f, 18, 0,
                0);
    SpawnEffect(3, 5, actor.slot, actor.frame, 3, 0.01f, 1, 3, 0, 0, 0, 0.7f, 1, 0.9f, 11, 0, 0);
}

bool RunChar0Motion00RightStrike(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (In(t, 81, 81.5f)) Swing();
    if (In(t, 81, 89)) {
        t += 0.46f;
        if (t <= 83) {
            Lunge(player, 0.1f);
            HitOnce(player, RightBlow(0.5f, Right().powerB, 0.06f, kReactStagger));
        }
        if (t > 83) player->hitLatch = 0;
    }
    if (t >= 90) EndStrike(player);
    return true;
}

bool RunChar0Motion01RightTripleStrike(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.2f;
    if (t <= 92) t -= 0.1f;
    if (Inside(t, 92, 92.2f) || Inside(t, 94, 94.2f) || Inside(t, 96, 96.2f)) Swing();
    if (In(t, 92, 93) || In(t, 94, 95) || In(t, 96, 97)) {
        Lunge(player, 0.05f);
        HitOnce(player, RightBlow(0.5f, Right().powerB * 0.8f, 0.06f, kReactStagger));
    } else {
        player->hitLatch = 0;
    }
    if (t >= 100) EndStrike(player);
    return true;
}

bool RunChar0Motion02RightHeavyStrike(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (In(t, 81, 81.5f)) Swing();
    if (In(t, 81, 89)) {
        t += 0.4f;
        if (t <= 85) {
            Lunge(player, 0.2f);
            HitOnce(player, RightBlow(0.5f, Right().powerB * 1.5f, 0.06f, kReactHeavyHit));
        }
        if (t > 85) player->hitLatch = 0;
    }
    if (t >= 90) EndStrike(player);
    return true;
}

bool RunChar0Motion03LeftSlash(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (In(t, 101, 101.13f)) Swing();
    if (In(t, 101, 103)) {
        t += 0.1f;
        Lunge(player, 0.1f);
        if (In(t, 102, 102.5f))
            HitOnce(player, LeftBlow(1.0f, Left().powerA, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 103) t += 0.05f;
    if (t >= 103 && t <= 110) t = 116;
    if (t >= 118) EndStrike(player);
    return true;
}

bool RunChar0Motion04LeftSlash2(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (In(t, 104, 104.13f)) Swing();
    if (In(t, 104, 106)) {
        t += 0.1f;
        Lunge(player, 0.1f);
        if (In(t, 104.5f, 105.8f))
            HitOnce(player, LeftBlow(1.0f, Left().powerA * 0.8f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 106 && t < 110) t = 119;
    if (t >= 120) EndStrike(player);
    return true;
}

bool RunChar0Motion05LeftSlash3(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (In(t, 107, 107.2f)) Swing();
    if (In(t, 107, 109)) {
        t += 0.1f;
        Lunge(player, 0.1f);
        if (In(t, 107.8f, 108.8f))
            HitOnce(player, LeftBlow(1.0f, Left().powerA * 1.2f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 109 && t < 115) t = 121;
    if (t >= 121) t += 0.05f;
    if (t >= 124) EndStrike(player);
    return true;
}

bool RunChar0Motion06LeftSlash4(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.09f;
    if (In(t, 110.5f, 110.7f)) Swing();
    if (In(t, 110.5f, 113)) {
        t += 0.11f;
        Lunge(player, 0.1f);
        if (t <= 112.5f)
            HitOnce(player, LeftBlow(1.0f, Left().powerA * 1.5f, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (t >= 115) EndStrike(player);
    return true;
}

bool RunChar0Motion07LeftThrust(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (In(t, 131, 131.4f)) Swing();
    if (In(t, 131, 135)) {
        t += 0.3f;
        Lunge(player, 0.2f);
        if (t <= 134.5f)
            HitOnce(player, LeftBlow(1.0f, Left().powerB, 0.06f, kReactBlowback));
        else
            player->hitLatch = 0;
    }
    if (t >= 137) EndStrike(player);
    return true;
}

bool RunChar0Motion08RightSlash(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.08f;
    if (In(t, 141, 141.22f)) Swing();
    if (In(t, 141, 144)) {
        t += 0.15f;
        Lunge(player, 0.05f);
        if (t <= 143.5f)
            HitOnce(player, RightBlow(1.0f, Right().powerA * 0.8f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 144 && t < 150) t = 154;
    if (t >= 156) EndStrike(player);
    return true;
}

bool RunChar0Motion09LeftFinisher(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.15f;
    if (In(t, 147, 147.3f)) Swing();
    if (In(t, 147, 150)) {
        t += 0.15f;
        Lunge(player, 0.05f);
        if (t <= 149.5f)
            HitOnce(player, LeftBlow(1.0f, Left().powerB * 1.3f, 0.06f, kReactLaunch));
        else
            player->hitLatch = 0;
    }
    if (t >= 153) EndStrike(player);
    return true;
}

bool RunChar0Motion10SkillType4(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (In(t, 81, 81.5f)) Swing();
    if (In(t, 81, 89)) {
        t += 0.42f;
        if (t <= 85) {
            Lunge(player, 0.4f);
            HitOnce(player, RightBlow(1.0f, Right().powerB * 1.5f, 0.06f, kReactHeavyHit));
        }
        if (t > 85) player->hitLatch = 0;
    }
    if (ChainRequest(player, 89, 4)) return true;
    if (t >= 90) EndRequest(player);
    return true;
}

bool RunChar0Motion11SkillType5(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.18f;
    if (In(t, 81, 81.5f) || Inside(t, 92, 92.2f) || Inside(t, 94, 94.2f) || Inside(t, 96, 96.2f))
        Swing();
    if (In(t, 81, 85)) {
        t += 0.4f;
        Lunge(player, 0.1f);
    }
    if (t >= 85 && t < 90) t = 90;
    if (In(t, 81, 85) || In(t, 92, 93) || In(t, 94, 95) || In(t, 96, 97)) {
        Lunge(player, 0.05f);
        if (In(t, 96, 97))
            HitOnce(player, RightBlow(1.0f, Right().powerB * 0.8f, 0.1f, kReactHeavyHit));
        else
            HitOnce(player, RightBlow(1.0f, Right().powerB * 0.5f, 0.1f, kReactStagger));
    } else {
        player->hitLatch = 0;
    }
    if (t >= 98 && player->command > 0 && player->command != 5) {
        g_skillStage = 0;
        StartSpecialMoveChar0(player);
        return true;
    }
    if (t >= 100) {
        EndRequest(player);
        g_skillStage = 0;
    }
    return true;
}

bool RunChar0Motion12SkillType1(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.15f;
    if (t < 161) t -= 0.05f;
    if (In(t, 162, 162.4f)) Swing();
    if (In(t, 162, 165)) {
        t += 0.15f;
        Lunge(player, 0.15f);
        if (In(t, 162, 164.5f))
            HitOnce(player, LeftBlow(1.0f, Left().powerA * 1.6f, 0.06f, kReactLaunch));
        else
            player->hitLatch = 0;
    }
    if (In(t, 165, 166)) {
        t += 0.05f;
        Lunge(player, 0.1f);
    }
    if (ChainRequest(player, 166, 1)) return true;
    if (t >= 169) EndRequest(player);
    return true;
}

bool RunChar0Motion13SkillType2(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (In(t, 173, 173.3f) || In(t, 175, 175.3f)) Swing();
    if (In(t, 173, 175)) {
        t += 0.15f;
        Lunge(player, 0.3f);
        if (t <= 174.5f)
            HitOnce(player, LeftBlow(1.0f, Left().powerA * 1.6f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (In(t, 175, 178)) {
        t += 0.05f;
        Lunge(player, 0.1f);
        if (t <= 177.5f)
            HitOnce(player, LeftBlow(1.0f, Left().powerA * 1.6f, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (ChainRequest(player, 178.5f, 2)) return true;
    if (t >= 179) EndRequest(player);
    return true;
}

bool RunChar0Motion18SkillType7(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (In(t, 221, 221.2f)) Swing();
    CastFlashAt(player, 219, 219.1f);
    if (In(t, 221, 223.5f)) {
        t += 0.06f;
        Lunge(player, 0.1f);
        if (t <= 223)
            HitWithBoth(player, LeftBlow(1.5f, Left().powerA, 0.06f, kReactHeavyHit),
                        RightBlow(1.5f, Right().powerB, 0.06f, kReactHeavyHit));
        else
            player->hitLatch = 0;
    }
    if (ChainRequest(player, 223.5f, 7)) return true;
    if (t >= 224) EndRequest(player);
    return true;
}

bool RunChar0Motion19SkillType9(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.09f;
    static constexpr float kBeats[6][2] = {{207, 207.2f}, {209, 209.2f}, {211, 211.2f},
                                           {213, 213.2f}, {215, 215.2f}, {217, 217.2f}};
    for (const auto& beat : kBeats)
        if (Inside(t, beat[0], beat[1])) Swing();
    CastFlashAt(player, 205, 205.1f);
    if (In(t, 207, 218)) {
        t += 0.08f;
        const bool inWindow = Inside(t, 207, 208) || Inside(t, 209, 210) || Inside(t, 211, 212) ||
                              Inside(t, 213, 214) || Inside(t, 215, 216) || Inside(t, 217, 217.5f);
        if (inWindow)
            HitLeftThenRight(player, LeftBlow(0.5f, Left().powerA, 0.06f, kReactKnockdown),
                             RightBlow(0.5f, Right().powerB, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (t >= 218.5f) t -= 0.03f;
    if (ChainRequest(player, 218.5f, 9)) return true;
    if (t >= 219) EndRequest(player);
    return true;
}

bool RunChar0Motion20SkillType8(Actor* player) {
    ShowPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (In(t, 201, 201.2f)) Swing();
    CastFlashAt(player, 200, 200.1f);
    if (In(t, 201, 203)) {
        t += 0.1f;
        Lunge(player, 0.3f);
        if (t <= 202.5f)
            HitWithBoth(player, LeftBlow(1.0f, Left().powerA * 1.5f, 0.06f, kReactBlowback),
                        RightBlow(1.0f, Right().powerB * 1.5f, 0.06f, kReactBlowback));
        else
            player->hitLatch = 0;
    }
    if (t >= 203) {
        t += 0.05f;
        if (ChainRequest(player, 203, 8)) return true;
    }
    if (t >= 205) EndRequest(player);
    return true;
}

const MotionHandler g_char0MotionTable[kChar0MotionCount] = {
    RunChar0Motion00RightStrike,
    RunChar0Motion01RightTripleStrike,
    RunChar0Motion02RightHeavyStrike,
    RunChar0Motion03LeftSlash,
    RunChar0Motion04LeftSlash2,
    RunChar0Motion05LeftSlash3,
    RunChar0Motion06LeftSlash4,
    RunChar0Motion07LeftThrust,
    RunChar0Motion08RightSlash,
    RunChar0Motion09LeftFinisher,
    RunChar0Motion10SkillType4,
    RunChar0Motion11SkillType5,
    RunChar0Motion12SkillType1,
    RunChar0Motion13SkillType2,
    RunChar0Motion14RightWeaponSkill,
    RunChar0Motion15LeftWeaponSkill,
    RunChar0Motion16RightWeaponSkill2,
    RunChar0Motion17LeftWeaponSkill2,
    RunChar0Motion18SkillType7,
    RunChar0Motion19SkillType9,
    RunChar0Motion20SkillType8,
    RunChar0Motion21RightWeaponRush,
    RunChar0Motion22LeftWeaponSkill3,
    RunChar0Motion23LeftWeaponSkill4,
    RunChar0Motion24RightWeaponSkill3,
    RunChar0Motion25MagicSkill,
    RunChar0Motion26ChannelledMagic,
    RunChar0Motion27LeftWeaponSkill5,
    RunChar0Motion28LeftWeaponSkill6,
    RunChar0Motion29LeftWeaponSkill7,
    RunChar0Motion30RightWeaponSkill4,
    RunChar0Motion31LeftWeaponSkill8,
    RunChar0Motion32LeftWeaponSkill9,
    DoNothing,
    DoNothing,
    DoNothing,
    RunChar0Motion36RushCombo,
};
