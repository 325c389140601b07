#include "actors/move_set_char0.h"

#include "actors/char0_blades.h"
#include "actors/motion_steps.h"
#include "actors/move_set_char0_skills.h"
#include "actors/special_moves.h"
#include "effects/effect_pool.h"

int g_skillStage = 0;

using namespace char0;

bool RunChar0Motion00RightStrike(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (InWindow(t, 81, 81.5f)) PlaySwing();
    if (InWindow(t, 81, 89)) {
        t += 0.46f;
        if (t <= 83) {
            LungeForward(player, 0.1f);
            HitOnce(player, RightBlow(player, 0.5f, Right().powerB, 0.06f, kReactStagger));
        }
        if (t > 83) player->hitLatch = 0;
    }
    if (t >= 90) EndMotion(player);
    return true;
}

bool RunChar0Motion01RightTripleStrike(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.2f;
    if (t <= 92) t -= 0.1f;
    if (InOpenWindow(t, 92, 92.2f) || InOpenWindow(t, 94, 94.2f) || InOpenWindow(t, 96, 96.2f))
        PlaySwing();
    if (InWindow(t, 92, 93) || InWindow(t, 94, 95) || InWindow(t, 96, 97)) {
        LungeForward(player, 0.05f);
        HitOnce(player, RightBlow(player, 0.5f, Right().powerB * 0.8f, 0.06f, kReactStagger));
    } else {
        player->hitLatch = 0;
    }
    if (t >= 100) EndMotion(player);
    return true;
}

bool RunChar0Motion02RightHeavyStrike(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (InWindow(t, 81, 81.5f)) PlaySwing();
    if (InWindow(t, 81, 89)) {
        t += 0.4f;
        if (t <= 85) {
            LungeForward(player, 0.2f);
            HitOnce(player, RightBlow(player, 0.5f, Right().powerB * 1.5f, 0.06f, kReactHeavyHit));
        }
        if (t > 85) player->hitLatch = 0;
    }
    if (t >= 90) EndMotion(player);
    return true;
}

bool RunChar0Motion03LeftSlash(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (InWindow(t, 101, 101.13f)) PlaySwing();
    if (InWindow(t, 101, 103)) {
        t += 0.1f;
        LungeForward(player, 0.1f);
        if (InWindow(t, 102, 102.5f))
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 103) t += 0.05f;
    if (t >= 103 && t <= 110) t = 116;
    if (t >= 118) EndMotion(player);
    return true;
}

bool RunChar0Motion04LeftSlash2(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (InWindow(t, 104, 104.13f)) PlaySwing();
    if (InWindow(t, 104, 106)) {
        t += 0.1f;
        LungeForward(player, 0.1f);
        if (InWindow(t, 104.5f, 105.8f))
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 0.8f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 106 && t < 110) t = 119;
    if (t >= 120) EndMotion(player);
    return true;
}

bool RunChar0Motion05LeftSlash3(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (InWindow(t, 107, 107.2f)) PlaySwing();
    if (InWindow(t, 107, 109)) {
        t += 0.1f;
        LungeForward(player, 0.1f);
        if (InWindow(t, 107.8f, 108.8f))
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.2f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 109 && t < 115) t = 121;
    if (t >= 121) t += 0.05f;
    if (t >= 124) EndMotion(player);
    return true;
}

bool RunChar0Motion06LeftSlash4(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.09f;
    if (InWindow(t, 110.5f, 110.7f)) PlaySwing();
    if (InWindow(t, 110.5f, 113)) {
        t += 0.11f;
        LungeForward(player, 0.1f);
        if (t <= 112.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.5f, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (t >= 115) EndMotion(player);
    return true;
}

bool RunChar0Motion07LeftThrust(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (InWindow(t, 131, 131.4f)) PlaySwing();
    if (InWindow(t, 131, 135)) {
        t += 0.3f;
        LungeForward(player, 0.2f);
        if (t <= 134.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerB, 0.06f, kReactBlowback));
        else
            player->hitLatch = 0;
    }
    if (t >= 137) EndMotion(player);
    return true;
}

bool RunChar0Motion08RightSlash(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.08f;
    if (InWindow(t, 141, 141.22f)) PlaySwing();
    if (InWindow(t, 141, 144)) {
        t += 0.15f;
        LungeForward(player, 0.05f);
        if (t <= 143.5f)
            HitOnce(player, RightBlow(player, 1.0f, Right().powerA * 0.8f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (t >= 144 && t < 150) t = 154;
    if (t >= 156) EndMotion(player);
    return true;
}

bool RunChar0Motion09LeftFinisher(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.15f;
    if (InWindow(t, 147, 147.3f)) PlaySwing();
    if (InWindow(t, 147, 150)) {
        t += 0.15f;
        LungeForward(player, 0.05f);
        if (t <= 149.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerB * 1.3f, 0.06f, kReactLaunch));
        else
            player->hitLatch = 0;
    }
    if (t >= 153) EndMotion(player);
    return true;
}

bool RunChar0Motion10SkillType4(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.07f;
    if (InWindow(t, 81, 81.5f)) PlaySwing();
    if (InWindow(t, 81, 89)) {
        t += 0.42f;
        if (t <= 85) {
            LungeForward(player, 0.4f);
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 1.5f, 0.06f, kReactHeavyHit));
        }
        if (t > 85) player->hitLatch = 0;
    }
    if (ChainFrom(player, 89, 4, StartSpecialMoveChar0)) return true;
    if (t >= 90) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion11SkillType5(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.18f;
    if (InWindow(t, 81, 81.5f) || InOpenWindow(t, 92, 92.2f) || InOpenWindow(t, 94, 94.2f) ||
        InOpenWindow(t, 96, 96.2f))
        PlaySwing();
    if (InWindow(t, 81, 85)) {
        t += 0.4f;
        LungeForward(player, 0.1f);
    }
    if (t >= 85 && t < 90) t = 90;
    if (InWindow(t, 81, 85) || InWindow(t, 92, 93) || InWindow(t, 94, 95) || InWindow(t, 96, 97)) {
        LungeForward(player, 0.05f);
        if (InWindow(t, 96, 97))
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 0.8f, 0.1f, kReactHeavyHit));
        else
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 0.5f, 0.1f, kReactStagger));
    } else {
        player->hitLatch = 0;
    }
    if (t >= 98 && player->command > 0 && player->command != 5) {
        g_skillStage = 0;
        StartSpecialMoveChar0(player);
        return true;
    }
    if (t >= 100) {
        EndSpecialMotion(player);
        g_skillStage = 0;
    }
    return true;
}

bool RunChar0Motion12SkillType1(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.15f;
    if (t < 161) t -= 0.05f;
    if (InWindow(t, 162, 162.4f)) PlaySwing();
    if (InWindow(t, 162, 165)) {
        t += 0.15f;
        LungeForward(player, 0.15f);
        if (InWindow(t, 162, 164.5f))
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.6f, 0.06f, kReactLaunch));
        else
            player->hitLatch = 0;
    }
    if (InWindow(t, 165, 166)) {
        t += 0.05f;
        LungeForward(player, 0.1f);
    }
    if (ChainFrom(player, 166, 1, StartSpecialMoveChar0)) return true;
    if (t >= 169) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion13SkillType2(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (InWindow(t, 173, 173.3f) || InWindow(t, 175, 175.3f)) PlaySwing();
    if (InWindow(t, 173, 175)) {
        t += 0.15f;
        LungeForward(player, 0.3f);
        if (t <= 174.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.6f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    if (InWindow(t, 175, 178)) {
        t += 0.05f;
        LungeForward(player, 0.1f);
        if (t <= 177.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.6f, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (ChainFrom(player, 178.5f, 2, StartSpecialMoveChar0)) return true;
    if (t >= 179) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion18SkillType7(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (InWindow(t, 221, 221.2f)) PlaySwing();
    CastFlashAt(player, 219, 219.1f);
    if (InWindow(t, 221, 223.5f)) {
        t += 0.06f;
        LungeForward(player, 0.1f);
        if (t <= 223)
            HitWithBoth(*player, player->hitLatch,
                        LeftBlow(player, 1.5f, Left().powerA, 0.06f, kReactHeavyHit),
                        RightBlow(player, 1.5f, Right().powerB, 0.06f, kReactHeavyHit));
        else
            player->hitLatch = 0;
    }
    if (ChainFrom(player, 223.5f, 7, StartSpecialMoveChar0)) return true;
    if (t >= 224) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion19SkillType9(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.09f;
    static constexpr float kBeats[6][2] = {{207, 207.2f}, {209, 209.2f}, {211, 211.2f},
                                           {213, 213.2f}, {215, 215.2f}, {217, 217.2f}};
    for (const auto& beat : kBeats)
        if (InOpenWindow(t, beat[0], beat[1])) PlaySwing();
    CastFlashAt(player, 205, 205.1f);
    if (InWindow(t, 207, 218)) {
        t += 0.08f;
        const bool inWindow = InOpenWindow(t, 207, 208) || InOpenWindow(t, 209, 210) ||
                              InOpenWindow(t, 211, 212) || InOpenWindow(t, 213, 214) ||
                              InOpenWindow(t, 215, 216) || InOpenWindow(t, 217, 217.5f);
        if (inWindow)
            HitFirstOrSecond(*player, player->hitLatch,
                             LeftBlow(player, 0.5f, Left().powerA, 0.06f, kReactKnockdown),
                             RightBlow(player, 0.5f, Right().powerB, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (t >= 218.5f) t -= 0.03f;
    if (ChainFrom(player, 218.5f, 9, StartSpecialMoveChar0)) return true;
    if (t >= 219) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion20SkillType8(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (InWindow(t, 201, 201.2f)) PlaySwing();
    CastFlashAt(player, 200, 200.1f);
    if (InWindow(t, 201, 203)) {
        t += 0.1f;
        LungeForward(player, 0.3f);
        if (t <= 202.5f)
            HitWithBoth(*player, player->hitLatch,
                        LeftBlow(player, 1.0f, Left().powerA * 1.5f, 0.06f, kReactBlowback),
                        RightBlow(player, 1.0f, Right().powerB * 1.5f, 0.06f, kReactBlowback));
        else
            player->hitLatch = 0;
    }
    if (t >= 203) {
        t += 0.05f;
        if (ChainFrom(player, 203, 8, StartSpecialMoveChar0)) return true;
    }
    if (t >= 205) EndSpecialMotion(player);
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
