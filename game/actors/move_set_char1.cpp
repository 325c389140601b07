#include "actors/move_set_char1.h"

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/cast_flash.h"
#include "actors/motion_steps.h"
#include "actors/special_moves.h"

int g_char1HitFlags[kChar1MotionCount] = {};
int g_char1RepeatDone24 = 0;
int g_char1RepeatDone28 = 0;
int g_char1RushStage = 0;
int g_char1RushPasses = 0;
int g_char1ShotCount = 0;
int g_char1AimHold = 0;
int g_char1StanceTimer = 0;

IDirect3DRMFrame* Char1LeftFist(const Actor& player) {
    return player.hitFrames[0];
}

IDirect3DRMFrame* Char1RightFist(const Actor& player) {
    return player.hitFrames[1];
}

IDirect3DRMFrame* Char1LeftFoot() {
    return g_playerLeftFootFrame;
}

IDirect3DRMFrame* Char1RightFoot() {
    return g_playerRightFootFrame;
}

bool ChainChar1Past(Actor* player, float after, int ownCommand) {
    if (player->animTime > after && player->command > 0 && player->command != ownCommand) {
        StartSpecialMoveChar1(player);
        return true;
    }
    return false;
}

bool EndChar1Request(Actor* player) {
    EndSpecialMotion(player);
    return true;
}

namespace {

// The rush's stages keep flags of their own beside the slots' ones.
int g_rushStageFlags[6] = {};

// A blow of fixed power without element; hit resolution gives it the element of a running trail.
MotionBlow Blow(IDirect3DRMFrame* source, float power, float push, int reaction,
                float reach = 1.0f) {
    return {source, reach, power, push, kElemNone, reaction};
}

void SoundIn(float t, float low, float high) {
    if (InWindow(t, low, high)) PlaySwing();
}

bool RunChar1Motion00Punch(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.12f;
    if (InWindow(t, 80, 83)) t += 0.12f;
    if (InWindow(t, 82.8f, 83)) t -= 0.18f;
    SoundIn(t, 81, 81.5f);
    if (InWindow(t, 80, 83)) {
        const bool window = InWindow(t, 81, 82.5f);
        if (window) LungeForward(player, 0.04f);
        HitInWindow(*player, g_char1HitFlags[0], window,
                    Blow(Char1LeftFist(*player), 18, 0.09f, kReactFlinch));
    }
    if (t >= 83 && t < 100) t = 101;
    if (t >= 102) EndMotion(player);
    return true;
}

bool RunChar1Motion01Punch(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.12f;
    if (InWindow(t, 83, 85)) t += 0.1f;
    if (InWindow(t, 84.8f, 85)) t -= 0.21f;
    SoundIn(t, 83, 83.5f);
    if (InWindow(t, 83, 85)) {
        const bool window = t <= 84.5f;
        if (window) LungeForward(player, 0.04f);
        HitInWindow(*player, g_char1HitFlags[1], window,
                    Blow(Char1LeftFist(*player), 20, 0.09f, kReactFlinch));
    }
    if (t >= 85 && t < 100) t = 103;
    if (t >= 104) EndMotion(player);
    return true;
}

bool RunChar1Motion02Punch(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.13f;
    if (InWindow(t, 87.8f, 88.2f)) t -= 0.085f;
    SoundIn(t, 85, 85.5f);
    if (InWindow(t, 86, 88)) {
        const bool window = t <= 87.5f;
        if (window) {
            t += 0.1f;
            LungeForward(player, 0.12f);
        }
        HitInWindow(*player, g_char1HitFlags[2], window,
                    Blow(Char1LeftFist(*player), 23, 0.075f, kReactStagger));
    }
    if (t >= 88 && t < 100) t = 105;
    if (t >= 106) EndMotion(player);
    return true;
}

bool RunChar1Motion03Punch(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.13f;
    if (t >= 91) t -= 0.04f;
    if (InWindow(t, 90.8f, 91.2f)) t -= 0.06f;
    if (InWindow(t, 88, 90.5f)) LungeForward(player, 0.1f);
    SoundIn(t, 88, 88.5f);
    if (InWindow(t, 89.5f, 91)) {
        const bool window = t <= 90.5f;
        if (window) t += 0.06f;
        HitInWindow(*player, g_char1HitFlags[3], window,
                    Blow(Char1LeftFist(*player), 28, 0.06f, kReactHeavyHit));
    }
    if (t >= 91 && t < 100) t = 107;
    if (t >= 108) EndMotion(player);
    return true;
}

bool RunChar1Motion04Punch(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.18f;
    if (t >= 96) t -= 0.05f;
    if (InWindow(t, 95.5f, 98)) LungeForward(player, 0.035f);
    SoundIn(t, 93, 93.5f);
    if (InWindow(t, 93.5f, 96)) {
        const bool window = t <= 95.5f;
        if (window) {
            t += 0.12f;
            LungeForward(player, 0.1f);
        }
        HitInWindow(*player, g_char1HitFlags[4], window,
                    Blow(Char1LeftFist(*player), 34, 0.06f, kReactLaunch));
    }
    if (t >= 100) EndMotion(player);
    return true;
}

bool RunChar1Motion05Kick(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.14f;
    if (t <= 111.5f) t -= 0.03f;
    if (InWindow(t, 111.5f, 114)) t += 0.12f;
    SoundIn(t, 111, 111.5f);
    if (InWindow(t, 111.5f, 113)) {
        const bool window = t <= 112.5f;
        if (window) LungeForward(player, 0.15f);
        HitInWindow(*player, g_char1HitFlags[5], window,
                    Blow(Char1LeftFoot(), 29, 0.06f, kReactFlinch));
    }
    if (t >= 113 && t < 128) t = 129;
    if (t >= 132) EndMotion(player);
    return true;
}

bool RunChar1Motion06Kick(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.12f;
    if (InWindow(t, 116.5f, 118)) t += 0.08f;
    SoundIn(t, 115, 115.5f);
    if (InWindow(t, 115.5f, 117)) {
        const bool window = t <= 116.5f;
        if (window) LungeForward(player, 0.15f);
        HitInWindow(*player, g_char1HitFlags[6], window,
                    Blow(Char1RightFoot(), 28, 0.06f, kReactStagger));
    }
    if (t >= 117 && t < 128) t = 133;
    if (t >= 134) EndMotion(player);
    return true;
}

bool RunChar1Motion07Kick(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.11f;
    if (InWindow(t, 120.9f, 121.2f)) t -= 0.08f;
    SoundIn(t, 119, 119.5f);
    if (InWindow(t, 119.5f, 121)) {
        const bool window = t <= 120.5f;
        if (window) {
            t += 0.07f;
            LungeForward(player, 0.3f);
        }
        HitInWindow(*player, g_char1HitFlags[7], window,
                    Blow(Char1LeftFoot(), 36, 0.06f, kReactHeavyHit, 1.5f));
    }
    if (t >= 121 && t < 128) t = 135;
    if (t >= 136) EndMotion(player);
    return true;
}

bool RunChar1Motion08Kick(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.15f;
    if (InWindow(t, 123, 124)) t -= 0.1f;
    if (InWindow(t, 123, 125)) t += 0.15f;
    if (InWindow(t, 125.9f, 126.2f)) t -= 0.12f;
    SoundIn(t, 125, 125.5f);
    if (InWindow(t, 124.5f, 126)) {
        const bool window = t <= 125.5f;
        if (window) LungeForward(player, 0.3f);
        HitInWindow(*player, g_char1HitFlags[8], window,
                    Blow(Char1RightFoot(), 45, 0.06f, kReactBlowback));
    }
    if (t >= 128) EndMotion(player);
    return true;
}

bool RunChar1Motion09Kick(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (InWindow(t, 141, 142)) t += 0.14f;
    if (InWindow(t, 141.8f, 142.2f)) t -= 0.05f;
    SoundIn(t, 141, 141.5f);
    if (InWindow(t, 141, 142)) {
        const bool window = t <= 141.7f;
        if (window) LungeForward(player, 0.2f);
        HitInWindow(*player, g_char1HitFlags[9], window,
                    Blow(Char1LeftFoot(), 32, 0.06f, kReactHeavyHit));
    }
    if (t >= 145) EndMotion(player);
    return true;
}

// Runs into the last punch without passing through idle.
bool RunChar1Motion10DashIn(Actor* player) {
    ShowMotionPose(player);
    player->animTime += 0.15f;
    LungeForward(player, 0.02f);
    if (player->animTime >= 149) StartMotion(player, 4, 92);
    return true;
}

bool RunChar1Motion11SkillType4(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.11f;
    if (t <= 151) t -= 0.04f;
    if (InWindow(t, 151, 152)) t += 0.12f;
    if (InWindow(t, 152.8f, 153.2f)) t -= 0.05f;
    SoundIn(t, 151.5f, 152);
    if (InWindow(t, 151.5f, 153)) {
        const bool window = t <= 152.7f;
        if (window) LungeForward(player, 0.3f);
        HitInWindow(*player, g_char1HitFlags[11], window,
                    Blow(Char1LeftFist(*player), 31, 0.06f, kReactStagger));
    }
    if (ChainChar1Past(player, 153, 4)) return true;
    if (t >= 155) EndChar1Request(player);
    return true;
}

bool RunChar1Motion12SkillType5(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.12f;
    if (InWindow(t, 157, 159)) t += 0.15f;
    if (InWindow(t, 158.8f, 159.2f)) t -= 0.05f;
    SoundIn(t, 157, 157.5f);
    if (InWindow(t, 157, 159)) {
        const bool window = t <= 157.7f;
        if (window) LungeForward(player, 0.3f);
        HitInWindow(*player, g_char1HitFlags[12], window,
                    Blow(Char1LeftFist(*player), 39, 0.08f, kReactHeavyHit));
    }
    if (ChainChar1Past(player, 159, 5)) return true;
    if (t >= 160) EndChar1Request(player);
    return true;
}

// The two blows of slot 13 and the rush's stage 4: lunges between the beats, hits on them.
struct TwoBlows {
    float step, fast;
    float firstPower, firstPush;
    int firstReaction;
    float secondPower, secondPush;
    int secondReaction;
};

void RunTwoBlows(Actor* player, int& flag, const TwoBlows& s) {
    float& t = player->animTime;
    t += s.step;
    if (InWindow(t, 224, 227)) t += s.fast;
    if (InOpenWindow(t, 224, 225) || InOpenWindow(t, 226, 227)) LungeForward(player, 0.1f);
    SoundIn(t, 224, 224.5f);
    SoundIn(t, 226, 226.5f);
    if (!InWindow(t, 224, 227)) return;
    if (InWindow(t, 224, 225))
        HitOnceGuarded(*player, flag,
                       Blow(Char1LeftFist(*player), s.firstPower, s.firstPush, s.firstReaction));
    else if (InWindow(t, 226, 226.8f))
        HitOnceGuarded(*player, flag,
                       Blow(Char1LeftFist(*player), s.secondPower, s.secondPush, s.secondReaction));
    else
        flag = 0;
}

bool RunChar1Motion13SkillType6(Actor* player) {
    ShowMotionPose(player);
    RunTwoBlows(player, g_char1HitFlags[13],
                {0.06f, 0.06f, 32, 0.1f, kReactStagger, 37, 0.1f, kReactLaunch});
    if (ChainChar1Past(player, 227, 6)) return true;
    if (player->animTime >= 228) EndChar1Request(player);
    return true;
}

// The rising kick of slot 14 and the rush's finisher.
void RunRisingKick(Actor* player, int& flag, float step) {
    float& t = player->animTime;
    t += step;
    if (InWindow(t, 166.5f, 175)) t += 0.36f;
    if (InWindow(t, 166.5f, 173)) LungeForward(player, 0.12f);
    SoundIn(t, 167, 167.5f);
    if (InWindow(t, 167, 171))
        HitInWindow(*player, flag, t <= 170.5f, Blow(Char1LeftFoot(), 39, 0.06f, kReactLaunch));
}

bool RunChar1Motion14SkillType1(Actor* player) {
    ShowMotionPose(player);
    RunRisingKick(player, g_char1HitFlags[14], 0.1f);
    if (ChainChar1Past(player, 176, 1)) return true;
    if (player->animTime >= 177) EndChar1Request(player);
    return true;
}

// Three kicks at 182, 186 and 190 inside [182, 191.5].
void RunThreeKicks(Actor* player, int& flag, float fast, float lunge, float power, float push) {
    float& t = player->animTime;
    SoundIn(t, 182, 182.5f);
    SoundIn(t, 186, 186.5f);
    SoundIn(t, 190, 190.5f);
    if (!InWindow(t, 182, 191.5f)) return;
    if (InWindow(t, 182, 183) || InWindow(t, 186, 187) || InWindow(t, 190, 191)) {
        t += fast;
        LungeForward(player, lunge);
        HitOnceGuarded(*player, flag, Blow(Char1RightFoot(), power, push, kReactHeavyHit));
    } else {
        flag = 0;
    }
}

bool RunChar1Motion15SkillType2(Actor* player) {
    ShowMotionPose(player);
    player->animTime += 0.25f;
    RunThreeKicks(player, g_char1HitFlags[15], 0.15f, 0.2f, 23, 0.1f);
    if (ChainChar1Past(player, 193, 2)) return true;
    if (player->animTime >= 195) EndChar1Request(player);
    return true;
}

bool RunChar1Motion16SkillType3(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.12f;
    if (InWindow(t, 212, 213.5f)) t += 0.12f;
    if (InWindow(t, 214, 216)) t += 0.05f;
    if (InWindow(t, 212, 213.7f)) LungeForward(player, 0.3f);
    SoundIn(t, 212.5f, 213);
    if (InWindow(t, 213, 214.5f))
        HitInWindow(*player, g_char1HitFlags[16], t <= 214,
                    Blow(Char1RightFoot(), 65, 0.06f, kReactBlowback));
    if (ChainChar1Past(player, 215, 3)) return true;
    if (t >= 216) EndChar1Request(player);
    return true;
}

bool RunChar1Motion17Special0A(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (InWindow(t, 161, 163)) t += 0.12f;
    SoundIn(t, 161, 161.5f);
    if (InWindow(t, 162, 163)) {
        const bool window = t <= 162.5f;
        if (window) LungeForward(player, 0.2f);
        HitInWindow(*player, g_char1HitFlags[17], window,
                    Blow(Char1LeftFist(*player), 57, 0.06f, kReactLaunchHigh));
    }
    if (ChainChar1Past(player, 163.5f, 7)) return true;
    if (t >= 164) EndChar1Request(player);
    return true;
}

// The two kicks of slot 18 and the rush's stage 3.
void RunTwoKicks(Actor* player, int& flag, float step, float firstPower, int firstReaction,
                 float secondPower, int secondReaction) {
    float& t = player->animTime;
    t += step;
    if (InWindow(t, 196, 198)) {
        t += 0.08f;
        LungeForward(player, 0.025f);
    }
    if (InWindow(t, 199, 201)) t += 0.1f;
    if (InWindow(t, 200.8f, 201.2f)) t -= 0.05f;
    SoundIn(t, 199, 199.5f);
    if (!InWindow(t, 196, 201)) return;
    if (InWindow(t, 196, 198.5f)) {
        HitOnceGuarded(*player, flag, Blow(Char1LeftFoot(), firstPower, 0.06f, firstReaction));
    } else if (InWindow(t, 199, 200.5f)) {
        if (flag == 0) LungeForward(player, 0.3f);
        HitOnceGuarded(*player, flag, Blow(Char1LeftFoot(), secondPower, 0.06f, secondReaction));
    } else {
        flag = 0;
    }
}

bool RunChar1Motion18Special0B(Actor* player) {
    ShowMotionPose(player);
    RunTwoKicks(player, g_char1HitFlags[18], 0.13f, 41, kReactStagger, 37, kReactHeavyHit);
    if (ChainChar1Past(player, 201, 8)) return true;
    if (player->animTime >= 204) EndChar1Request(player);
    return true;
}

// Slots 19 and 23: the long lunge and the blow of both fists, the right only if the left missed.
bool RunPowerPunch(Actor* player, int& flag, int ownCommand) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (InWindow(t, 217, 220)) t += 0.4f;
    if (InWindow(t, 220, 223)) t += 0.05f;
    if (InWindow(t, 217, 220)) LungeForward(player, 0.5f);
    SoundIn(t, 219, 219.5f);
    if (InWindow(t, 219, 221)) {
        if (t <= 219.7f)
            HitFirstOrSecond(*player, flag,
                             Blow(Char1LeftFist(*player), 97, 0.06f, kReactBlowback, 1.5f),
                             Blow(Char1RightFist(*player), 97, 0.06f, kReactBlowback, 1.5f));
        else
            flag = 0;
    }
    if (ChainChar1Past(player, 220, ownCommand)) return true;
    if (t >= 223) EndChar1Request(player);
    return true;
}

bool RunChar1Motion19Special0C(Actor* player) {
    return RunPowerPunch(player, g_char1HitFlags[19], 9);
}

bool RunChar1Motion23Special6A(Actor* player) {
    return RunPowerPunch(player, g_char1HitFlags[23], 7);
}

bool RunChar1Motion24Special6B(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.25f;
    if (t < 181) g_char1RepeatDone24 = 0;
    RunThreeKicks(player, g_char1HitFlags[24], 0.22f, 0.2f, 19, 0.06f);
    if (t > 193) {
        if (g_char1RepeatDone24 == 0) {
            g_char1RepeatDone24 = 1;
            t = 181;
        } else if (ChainChar1Past(player, 193, 8)) {
            return true;
        }
    }
    if (t >= 195) EndChar1Request(player);
    return true;
}

// The rush: stages 0-4 three times, then the rising kick; each stage hands over by the time.
void RushStage0(Actor* player) {
    float& t = player->animTime;
    t += 0.17f;
    if (InWindow(t, 80, 83)) t += 0.12f;
    if (InWindow(t, 82.8f, 83)) t -= 0.18f;
    SoundIn(t, 81, 81.5f);
    const bool window = InWindow(t, 81, 82.5f);
    if (window) LungeForward(player, 0.04f);
    HitInWindow(*player, g_rushStageFlags[0], window,
                Blow(Char1LeftFist(*player), 7, 0.09f, kReactFlinch));
    if (t >= 83 && t < 100) {
        t = 110;
        g_char1RushStage = 1;
    }
}

void RushStage1(Actor* player) {
    float& t = player->animTime;
    t += 0.21f;
    if (InWindow(t, 111.5f, 114)) t += 0.12f;
    SoundIn(t, 111, 111.5f);
    const bool window = InWindow(t, 111.5f, 112.5f);
    if (window) LungeForward(player, 0.15f);
    HitInWindow(*player, g_rushStageFlags[1], window,
                Blow(Char1LeftFoot(), 9, 0.06f, kReactFlinch));
    if (t >= 113 && t < 128) {
        t = 155;
        g_char1RushStage = 2;
    }
}

void RushStage2(Actor* player) {
    float& t = player->animTime;
    t += 0.17f;
    if (InWindow(t, 157, 159)) t += 0.15f;
    if (InWindow(t, 158.8f, 159.2f)) t -= 0.05f;
    SoundIn(t, 157, 157.5f);
    const bool window = InWindow(t, 157, 157.7f);
    if (window) LungeForward(player, 0.3f);
    HitInWindow(*player, g_rushStageFlags[2], window,
                Blow(Char1LeftFist(*player), 13, 0.08f, kReactStagger));
    if (t > 159) {
        t = 195;
        g_char1RushStage = 3;
    }
}

void RushStage3(Actor* player) {
    RunTwoKicks(player, g_rushStageFlags[3], 0.18f, 15, kReactStagger, 15, kReactStagger);
    if (player->animTime > 201) {
        player->animTime = 223;
        g_char1RushStage = 4;
    }
}

void RushStage4(Actor* player) {
    RunTwoBlows(player, g_rushStageFlags[4],
                {0.11f, 0.08f, 15, 0.06f, kReactStagger, 13, 0.1f, kReactFlinch});
    float& t = player->animTime;
    if (t <= 227) return;
    if (g_char1RushPasses < 2) {
        ++g_char1RushPasses;
        g_char1RushStage = 0;
        t = 80.5f;
    } else {
        t = 165;
        g_char1RushStage = 5;
    }
}

bool RunChar1Motion25RushCombo(Actor* player) {
    if (InWindow(player->animTime, 80, 80.2f)) g_char1RushStage = 0;
    ShowMotionPose(player);
    switch (g_char1RushStage) {
        case 0:
            RushStage0(player);
            break;
        case 1:
            RushStage1(player);
            break;
        case 2:
            RushStage2(player);
            break;
        case 3:
            RushStage3(player);
            break;
        case 4:
            RushStage4(player);
            break;
        default:
            RunRisingKick(player, g_rushStageFlags[5], 0.15f);
            if (player->animTime >= 177) {
                g_char1RushStage = 0;
                g_char1RushPasses = 0;
                EndChar1Request(player);
            }
            break;
    }
    return true;
}

// The escape: a burst that blows back everything within 3 of the body.
bool RunChar1Motion26Burst(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.08f;
    const bool burst = InWindow(t, 61.8f, 62.2f);
    if (burst) t -= 0.04f;
    const bool flash = InWindow(t, 61, 61.5f);
    const bool blast = InWindow(t, 61.8f, 62.2f);
    if (flash && FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
    if (blast && FirstStepOfEffect(player)) {
        SpawnOnBody(*player, 17, 5, 3, 0.01f, 0.8f, 3, 0, 0, 0, {0.7f, 1, 0.9f}, 11);
        SpawnOnBody(*player, 5, 2, 30, 0.03f, 4, 4, 0, 0.5f, 0, {0.7f, 1, 0.9f}, 18);
        SpawnOnBody(*player, 3, 1, 1, 0.01f, 4, 4, 0, 0.5f, 0, {0.7f, 1, 0.9f}, 10);
        SpawnOnBody(*player, 3, 1, 1, 0.01f, 8, 8, 0, 1.5f, 0, {0.7f, 1, 0.9f}, 10);
    }
    if (!flash && !blast) player->effectLatch = 0;
    HitInWindow(*player, player->hitLatch, blast,
                Blow(player->frame, 30, 0.06f, kReactBlowback, 3.0f));
    if (t >= 63) {
        t = 1.0f;
        player->action = kActIdle;
    }
    return true;
}

}  // namespace

const MotionHandler g_char1MotionTable[kChar1MotionCount] = {
    RunChar1Motion00Punch,      RunChar1Motion01Punch,      RunChar1Motion02Punch,
    RunChar1Motion03Punch,      RunChar1Motion04Punch,      RunChar1Motion05Kick,
    RunChar1Motion06Kick,       RunChar1Motion07Kick,       RunChar1Motion08Kick,
    RunChar1Motion09Kick,       RunChar1Motion10DashIn,     RunChar1Motion11SkillType4,
    RunChar1Motion12SkillType5, RunChar1Motion13SkillType6, RunChar1Motion14SkillType1,
    RunChar1Motion15SkillType2, RunChar1Motion16SkillType3, RunChar1Motion17Special0A,
    RunChar1Motion18Special0B,  RunChar1Motion19Special0C,  RunChar1Motion20Magic1A,
    RunChar1Motion21Magic1B,    RunChar1Motion22Magic1C,    RunChar1Motion23Special6A,
    RunChar1Motion24Special6B,  RunChar1Motion25RushCombo,  RunChar1Motion26Burst,
    RunChar1Motion27Special7A,  RunChar1Motion28Special7B,  RunChar1Motion29Special7C,
    RunChar1Motion30Special8A,  RunChar1Motion31Special8B,  RunChar1Motion32Special8C,
    RunChar1Motion33Special9A,  RunChar1Motion34Special9B,  RunChar1Motion35Special9C,
    RunChar1Motion36Special10A, RunChar1Motion37Special10B, RunChar1Motion38Special10C,
};
