#include "actors/move_set_char0.h"

#include "actors/char0_blades.h"
#include "actors/motion_steps.h"
#include "actors/move_set_char0_skills.h"
#include "actors/special_moves.h"
#include "effects/effect_pool.h"

int g_skillStage = 0;

using namespace char0;

namespace {

// A blow from one blade's tip with the power of the sword in that hand, its slash or its thrust
// power times `factor`.
struct BladeBlow {
    int blade;  // kRightBlade or kLeftBlade
    bool thrust;
    float factor;
    float reach;
    int reaction;
};

MotionBlow BlowOf(const Actor* player, const BladeBlow& b) {
    const SwordRecord& sword = b.blade == kRightBlade ? Right() : Left();
    const float power = (b.thrust ? sword.powerB : sword.powerA) * b.factor;
    constexpr float kPush = 0.06f;
    return b.blade == kRightBlade ? RightBlow(player, b.reach, power, kPush, b.reaction)
                                  : LeftBlow(player, b.reach, power, kPush, b.reaction);
}

// A single strike: the swing sound, then a fast part in which the body lunges and hits inside
// the hit window; a strike with `lungesOnlyWhileHitting` stands still in the rest of it.
struct SingleStrike {
    float step;  // every step's advance
    AnimWindow swing;
    AnimWindow fast;
    float fastStep;  // the further advance in the fast part
    float lunge;
    bool lungesOnlyWhileHitting;
    AnimWindow hit;
    BladeBlow blow;
};

// The single strikes of the basic chain and of the first right-hand request, by slot: step,
// swing, fast part, fast step; lunge, whether it lunges only while hitting, hit window, blow.
// clang-format off
constexpr SingleStrike kStrike00 = {0.06f, {81, 81.5f},       {81, 89},       0.46f,
    0.1f,  true,  {81, 83},         {kRightBlade, true, 1, 0.5f, kReactStagger}};
constexpr SingleStrike kStrike02 = {0.07f, {81, 81.5f},       {81, 89},       0.4f,
    0.2f,  true,  {81, 85},         {kRightBlade, true, 1.5f, 0.5f, kReactHeavyHit}};
constexpr SingleStrike kStrike03 = {0.07f, {101, 101.13f},    {101, 103},     0.1f,
    0.1f,  false, {102, 102.5f},    {kLeftBlade, false, 1, 1, kReactFlinch}};
constexpr SingleStrike kStrike04 = {0.07f, {104, 104.13f},    {104, 106},     0.1f,
    0.1f,  false, {104.5f, 105.8f}, {kLeftBlade, false, 0.8f, 1, kReactFlinch}};
constexpr SingleStrike kStrike05 = {0.07f, {107, 107.2f},     {107, 109},     0.1f,
    0.1f,  false, {107.8f, 108.8f}, {kLeftBlade, false, 1.2f, 1, kReactFlinch}};
constexpr SingleStrike kStrike06 = {0.09f, {110.5f, 110.7f},  {110.5f, 113},  0.11f,
    0.1f,  false, {110.5f, 112.5f}, {kLeftBlade, false, 1.5f, 1, kReactKnockdown}};
constexpr SingleStrike kStrike07 = {0.05f, {131, 131.4f},     {131, 135},     0.3f,
    0.2f,  false, {131, 134.5f},    {kLeftBlade, true, 1, 1, kReactBlowback}};
constexpr SingleStrike kStrike08 = {0.08f, {141, 141.22f},    {141, 144},     0.15f,
    0.05f, false, {141, 143.5f},    {kRightBlade, false, 0.8f, 1, kReactFlinch}};
constexpr SingleStrike kStrike09 = {0.15f, {147, 147.3f},     {147, 150},     0.15f,
    0.05f, false, {147, 149.5f},    {kLeftBlade, true, 1.3f, 1, kReactLaunch}};
constexpr SingleStrike kStrike10 = {0.07f, {81, 81.5f},       {81, 89},       0.42f,
    0.4f,  true,  {81, 85},         {kRightBlade, true, 1.5f, 1, kReactHeavyHit}};
// clang-format on

void RunSingleStrike(Actor* player, const SingleStrike& s) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += s.step;
    if (InWindow(t, s.swing)) PlaySwing();
    if (!InWindow(t, s.fast)) return;
    t += s.fastStep;
    const bool hitting = InWindow(t, s.hit);
    if (hitting || !s.lungesOnlyWhileHitting) LungeForward(player, s.lunge);
    if (hitting)
        HitOnce(player, BlowOf(player, s.blow));
    else
        player->hitLatch = 0;
}

// The end of a basic strike at `end`.
bool EndStrikeAt(Actor* player, float end) {
    if (player->animTime >= end) EndMotion(player);
    return true;
}

}  // namespace

bool RunChar0Motion00RightStrike(Actor* player) {
    RunSingleStrike(player, kStrike00);
    return EndStrikeAt(player, 90);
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
    RunSingleStrike(player, kStrike02);
    return EndStrikeAt(player, 90);
}

// Slots 3 to 5 and 8 skip from the strike to their recovery.
bool RunChar0Motion03LeftSlash(Actor* player) {
    RunSingleStrike(player, kStrike03);
    float& t = player->animTime;
    if (t >= 103) t += 0.05f;
    if (t >= 103 && t <= 110) t = 116;
    return EndStrikeAt(player, 118);
}

bool RunChar0Motion04LeftSlash2(Actor* player) {
    RunSingleStrike(player, kStrike04);
    float& t = player->animTime;
    if (t >= 106 && t < 110) t = 119;
    return EndStrikeAt(player, 120);
}

bool RunChar0Motion05LeftSlash3(Actor* player) {
    RunSingleStrike(player, kStrike05);
    float& t = player->animTime;
    if (t >= 109 && t < 115) t = 121;
    if (t >= 121) t += 0.05f;
    return EndStrikeAt(player, 124);
}

bool RunChar0Motion06LeftSlash4(Actor* player) {
    RunSingleStrike(player, kStrike06);
    return EndStrikeAt(player, 115);
}

bool RunChar0Motion07LeftThrust(Actor* player) {
    RunSingleStrike(player, kStrike07);
    return EndStrikeAt(player, 137);
}

bool RunChar0Motion08RightSlash(Actor* player) {
    RunSingleStrike(player, kStrike08);
    float& t = player->animTime;
    if (t >= 144 && t < 150) t = 154;
    return EndStrikeAt(player, 156);
}

bool RunChar0Motion09LeftFinisher(Actor* player) {
    RunSingleStrike(player, kStrike09);
    return EndStrikeAt(player, 153);
}

bool RunChar0Motion10SkillType4(Actor* player) {
    RunSingleStrike(player, kStrike10);
    if (ChainFrom(player, 89, 4, StartSpecialMoveChar0)) return true;
    if (player->animTime >= 90) EndSpecialMotion(player);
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
