#include "actors/move_set_char0_skills.h"

#include <initializer_list>

#include "actors/action_states.h"
#include "actors/cast_flash.h"
#include "actors/char0_blades.h"
#include "actors/motion_steps.h"
#include "actors/move_set_char0.h"
#include "actors/special_moves.h"
#include "run/run_state.h"

int g_char0PassCount = 0;
int g_char0StanceTimer = 0;

using namespace char0;

namespace {

constexpr int kWaveBlaze = 6;
constexpr int kWaveSword = 8;

// An effect on one blade's tip instead of the body.
void SpawnOnBlade(const Actor* player, int blade, int kind, int shape, int count, float speed,
                  float scale, float size, float x, float y, float z, float r, float g, float b,
                  int texture, float damage = 0) {
    SpawnEffect(kind, shape, player->slot, player->hitFrames[blade], count, speed, scale, size, x,
                y, z, r, g, b, texture, damage, 0);
}

void SpawnIceShard(const Actor* player, float scale, float size, float x, float z, float damage,
                   int element) {
    SpawnOnBody(*player, 19, 8, 20, 0.07f, scale, size, x, 0, z, {0.8f, 0.8f, 1}, 17, damage,
                element);
}

void SpawnFlashCone(const Actor* player) {
    SpawnOnBody(*player, 3, 5, 3, 0.01f, 1, 3, 0, 0, 0, {0.7f, 1, 0.9f}, 11);
}

// A bomb ahead of the body with its burst and flash; `r, g, b` colour all three.
void SpawnBombAhead(const Actor* player, float z, float r, float g, float b, float damage,
                    int element) {
    SpawnOnBody(*player, 17, 5, 3, 0.01f, 0.8f, 3, 0, 0, z, {r, g, b}, 11, damage, element);
    SpawnOnBody(*player, 5, 2, 30, 0.03f, 4, 4, 0, 0.5f, z, {r, g, b}, 18);
    SpawnOnBody(*player, 3, 1, 1, 0.01f, 8, 8, 0, 0.5f, z, {r, g, b}, 10);
}

void SpawnThreeLightnings(const Actor* player) {
    constexpr float kSpots[3][2] = {{0, -3.5f}, {1, -2.5f}, {-1, -2.5f}};
    for (const auto& spot : kSpots)
        SpawnLightningAt(*player, 20, 10, spot[0], spot[1], 8);
}

// A pending command other than the one that started the skill takes over.
bool Chain(Actor* player, int ownCommand) {
    if (player->command > 0 && player->command != ownCommand) {
        StartSpecialMoveChar0(player);
        return true;
    }
    return false;
}

// A skill of several passes hands over to the pending command, its pass count back at 0.
bool ChainOutOfPasses(Actor* player) {
    g_skillStage = 0;
    StartSpecialMoveChar0(player);
    return true;
}

// The end of a skill of several passes, its pass count back at 0.
void EndPasses(Actor* player) {
    g_skillStage = 0;
    EndSpecialMotion(player);
}

// The power factor of the katana's skills: 0.0-4.0, 1.1-4.9 or 8.0-9.9.
float KatanaFactor() {
    float r = static_cast<float>(std::rand() % 100) * 0.1f;
    if (r > 4 && r < 8) r -= 3;
    return r;
}

// The advance of the volleys of slots 14 and 25: slow to 188, fast to 189, held at 189 while the
// emission counter runs.
void AdvanceVolley(Actor* player) {
    float& t = player->animTime;
    t += 0.03f;
    if (t <= 189) t += 0.01f;
    if (InWindow(t, 188, 189.2f)) t += 0.15f;
    if (t >= 189 && player->effectLatch > 0) t = 189;
}

// Slot 14's volley by the right sword; the counter is the effect latch.
void EmitRightVolley(Actor* player) {
    int& counter = player->effectLatch;
    const float power = Right().powerB * 0.8f;
    const int element = Right().element;
    switch (RightSword()) {
        case 0:
            SpawnOnBody(*player, 21, 1, 20, 0.02f, 10, 0.1f, 0, 1, -1, {1, 1, 1}, 24,
                        Right().powerB * 1.5f, 0);
            counter = 21;
            return;
        case 4: {
            constexpr float kSpots[3][2] = {{0, -2}, {-1.6f, -1.6f}, {1.6f, -1.6f}};
            for (const auto& spot : kSpots) {
                SpawnIceShard(player, 1, 1, spot[0], spot[1], power, element);
                SpawnImpactPair(*player, spot[0], spot[1]);
            }
            counter = 21;
            return;
        }
        case 9:
            SpawnOnBody(*player, 13, 7, 20, 0.02f, 10, 1, 0, 0.2f, -1.5f, {0.7f, 0.7f, 1}, 16,
                        power, element);
            SpawnOnBody(*player, 15, 2, 10, 0.02f, 10, 1.5f, 0, 0.4f, -1.5f, {1, 0.9f, 0.7f}, 18);
            counter = 21;
            return;
        case 10:
            SpawnOnBody(*player, 11, 3, 30, 0.04f, 10, 0.2f, 0, 1, -1, {1, 1, 1}, 19, power,
                        element);
            counter = 21;
            return;
        case 15:
            if (counter % 4 == 0) {
                if (counter < 7) {
                    SpawnOnBody(*player, 8, 2, 30, 0.05f, 6, 3, 0, 0.2f, -2, {0.5f, 0.6f, 0.8f},
                                18);
                    SpawnOnBody(*player, 3, 1, 1, 0.005f, 8, 8, 0, 0.2f, -2, {0.4f, 0.6f, 0.7f},
                                10);
                }
                SpawnOnBody(*player, 23, 9, 2, 0.005f, 3, 1, 0, 0, -2, {0.6f, 0.7f, 0.9f}, 25,
                            power, element);
            }
            ++counter;
            return;
        case 16: {
            const auto arc = [&](float x, float y, float z, float damage) {
                SpawnOnBody(*player, 16, 2, 20, 0.05f, 4, 1, x, y, z, {1, 0.9f, 0.5f}, 15, damage,
                            damage > 0 ? 1 : 0);
            };
            const bool volley = counter == 15 || counter == 10 || counter == 5;
            if (counter == 15) {
                arc(3, 1, -6, 0);
                arc(-3, 1, -6, 20);
            } else if (counter == 10) {
                arc(2.6f, 3.4f, -4, 0);
                arc(-2.6f, 3.4f, -4, 20);
            } else if (counter == 5) {
                arc(0, 4, -2, 20);
            }
            if (volley) SpawnOnBody(*player, 4, 3, 20, 0.025f, 6, 4, 0, 1.5f, 0, {1, 1, 1}, 19);
            ++counter;
            return;
        }
        case 17: {
            constexpr float kSpots[5][2] = {{3, 1}, {-3, 1}, {2.6f, 3.4f}, {-2.6f, 3.4f}, {0, 4}};
            for (int i = 0; i < 5; ++i) {
                const bool last = i == 4;
                SpawnOnBody(*player, 16, 3, 20, 0.05f, 4, 1, kSpots[i][0], kSpots[i][1], -2,
                            {1, 1, 1}, 21, last ? 20.0f : 0.0f, last ? 3 : 0);
            }
            SpawnFireRing(*player, 40, 22);
            counter = 21;
            return;
        }
        case 18: {
            constexpr float kSpots[3][2] = {{0, -4}, {-2.5f, -2.5f}, {2.5f, -2.5f}};
            for (const auto& spot : kSpots) {
                SpawnOnBody(*player, 24, 7, 3, 0.02f, 10, 1, spot[0], 0.2f, spot[1],
                            {0.7f, 0.7f, 1}, 16, 20, 2);
                SpawnOnBody(*player, 15, 2, 3, 0.02f, 10, 1.5f, spot[0], 0.4f, spot[1],
                            {1, 0.9f, 0.7f}, 18);
            }
            counter = 21;
            return;
        }
        default:
            ++counter;
            return;
    }
}

// The emission window of slots 14 and 25: over once the counter has passed 19.
template <typename Emit>
void RunEmission(Actor* player, Emit emit) {
    if (player->effectLatch > 19) {
        player->effectLatch = 0;
        player->animTime = 189;
    } else {
        emit(player);
    }
}

// Slot 25's spells by the magic index M and the command.
void EmitMagicSkill(Actor* player) {
    int& counter = player->effectLatch;
    const int magic = g_liveRecord.magicIndex;
    if (player->command == 7) {
        switch (magic) {
            case 1:
                SpawnOnBody(*player, 11, 3, 20, 0.04f, 10, 0.2f, 0, 1.5f, -1, {1, 1, 1}, 19, 20, 1);
                SpawnFireRing(*player, 40, 19);
                counter = 20;
                break;
            case 2:
                SpawnLightningAt(*player, 3, 3, 0, -2, 40);
                counter = 20;
                break;
            case 3:
                SpawnIceShard(player, 1.5f, 1.5f, 0, -2, 15, 3);
                SpawnImpactPair(*player, 0, -2);
                counter = 20;
                break;
            case 4:
                SpawnOnBody(*player, 16, 2, 20, 0.06f, 4, 1, 0, 4, -2.5f, {0.7f, 1, 0.9f}, 18, 100,
                            4);
                SpawnFireRing(*player, 40, 22);
                counter = 20;
                break;
            case 5:
                SpawnOnBody(*player, 18, 2, 20, 0.06f, 6, 2, 0, 5, -2.5f, {1, 0.9f, 0.7f}, 18, 150,
                            1);
                counter = 20;
                break;
            default:
                break;
        }
        ++counter;
    } else if (player->command == 8) {
        switch (magic) {
            case 1:
                SpawnOnBody(*player, 11, 3, 20, 0.04f, 12, 0.2f, 0, 1.5f, -1, {1, 1, 1}, 19, 30, 1);
                SpawnFireRing(*player, 40, 19);
                counter = 20;
                break;
            case 2:
                if (counter % 2 == 0) {
                    const float x = RandomSpotCoordinate();
                    const float z = RandomSpotCoordinate();
                    SpawnLightningAt(*player, 3, 3, x, z, 20);
                }
                break;
            case 3: {
                constexpr float kShards[3][3] = {
                    {1.5f, 0, -2}, {1, -1.6f, -1.6f}, {1, 1.6f, -1.6f}};
                for (const auto& shard : kShards) {
                    SpawnIceShard(player, shard[0], shard[0], shard[1], shard[2], 15, 3);
                    SpawnImpactPair(*player, shard[1], shard[2]);
                }
                counter = 20;
                break;
            }
            case 4: {
                constexpr float kSpots[3][2] = {{2.6f, 3.4f}, {-2.6f, 3.4f}, {0, 4}};
                for (int i = 0; i < 3; ++i) {
                    const bool last = i == 2;
                    SpawnOnBody(*player, 16, 2, 20, 0.04f, 4, 1, kSpots[i][0], kSpots[i][1], -4,
                                {0.7f, 1, 0.9f}, 18, last ? 200.0f : 0.0f, last ? 4 : 0);
                }
                SpawnFireRing(*player, 40, 22);
                counter = 20;
                break;
            }
            case 5:
                if (counter % 4 == 0) SpawnRandomFireDrop(*player);
                break;
            default:
                break;
        }
        ++counter;
    } else {
        counter = 0;
        player->animTime = 189;
    }
}

// Slot 26's channelled spells; the counter is the effect latch.
void ChannelMagic(Actor* player) {
    int& counter = player->effectLatch;
    switch (g_liveRecord.magicIndex) {
        case 1:
            SpawnOnBody(*player, 11, 3, 20, 0.04f, 15, 0.2f, 0, 1.5f, -1, {1, 1, 1}, 19, 40, 1);
            SpawnFireRing(*player, 40, 19);
            counter = 40;
            break;
        case 2:
            if (counter % 2 == 0) {
                const float x = RandomSpotCoordinate();
                const float z = RandomSpotCoordinate();
                SpawnLightningAt(*player, 3, 3, x, z, 10);
            }
            break;
        case 3: {
            constexpr float kShards[5][3] = {
                {1.5f, 0, -2}, {1.25f, -1.6f, -1.6f}, {1.25f, 1.6f, -1.6f}, {1, -2, 0}, {1, 2, 0}};
            for (const auto& shard : kShards) {
                SpawnIceShard(player, shard[0], shard[0], shard[1], shard[2], 15, 3);
                SpawnImpactPair(*player, shard[1], shard[2]);
            }
            counter = 40;
            break;
        }
        case 4:
            SpawnFiveHolyLights(*player);
            SpawnFireRing(*player, 40, 22);
            counter = 40;
            break;
        case 5:
            if (counter % 4 == 0) SpawnRandomFireDrop(*player);
            break;
        default:
            break;
    }
    ++counter;
}

// Slot 15's spell at [183, 183.5] by the left sword.
void SpawnLeftSkillSpell(Actor* player) {
    const float power = Left().powerA * 0.8f;
    const int element = Left().element;
    switch (LeftSword()) {
        case 3:
            SpawnOnBody(*player, 11, 2, 50, 0.02f, 6, 0.2f, 0, 1, -1, {0.7f, 1, 0.9f}, 18, power,
                        element);
            break;
        case 4:
            SpawnIceShard(player, 2, 1.5f, 0, -2.5f, power, element);
            SpawnOnBody(*player, 5, 3, 30, 0.025f, 6, 4.5f, 0, 0.2f, -2.5f, {0.9f, 0.9f, 1}, 21);
            SpawnOnBody(*player, 3, 1, 1, 0.005f, 6, 6, 0, 0.2f, -2.5f, {0.9f, 0.9f, 1}, 10);
            break;
        case 8:
            SpawnOnBody(*player, 5, 2, 30, 0.03f, 4, 4, 0, 0.5f, -3, {0.9f, 0.9f, 1}, 14);
            for (float z : {-0.1f, 0.2f, 0.5f})
                SpawnOnBlade(player, kLeftBlade, 2, 2, 20, 0.08f, 6, 6, 0, 0, z, 0.9f, 0.9f, 1, 14);
            break;
        case 9:
            SpawnOnBody(*player, 14, 7, 20, 0.02f, 10, 1, 0, 0.2f, -1.5f, {0.7f, 0.7f, 1}, 16,
                        power, element);
            SpawnOnBody(*player, 15, 2, 10, 0.02f, 10, 1.5f, 0, 0.4f, -1.5f, {1, 0.9f, 0.7f}, 18,
                        0.07f);
            break;
        case 10:
            SpawnBombAhead(player, -2, 1, 0.9f, 0.6f, power, element);
            break;
        default:
            break;
    }
}

}  // namespace

bool RunChar0Motion14RightWeaponSkill(Actor* player) {
    ShowMotionPose(player);
    const float t = player->animTime;
    if (InWindow(t, 188, 188.3f)) PlaySwing();
    if (InWindow(t, 187, 187.1f)) {
        if (FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
    } else if (InWindow(t, 188, 189)) {
        RunEmission(player, EmitRightVolley);
    } else {
        player->effectLatch = 0;
    }
    AdvanceVolley(player);
    if (ChainFrom(player, 189.2f, 6, StartSpecialMoveChar0)) return true;
    if (player->animTime >= 190) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion15LeftWeaponSkill(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (InWindow(t, 181, 181.3f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 180, 180.1f);
    const bool spell = InWindow(t, 183, 183.5f);
    if (spell && FirstStepOfEffect(player)) SpawnLeftSkillSpell(player);
    if (!flash && !spell) player->effectLatch = 0;
    if (InWindow(t, 181, 185)) {
        if (t <= 184.5f) {
            t += 0.25f;
            LungeForward(player, 0.25f);
            const int sword = LeftSword();
            if (sword == 0 || sword == 7 || sword == 8)
                HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.5f, 0.06f, kReactStun));
        } else {
            player->hitLatch = 0;
        }
    }
    if (t >= 185) {
        t += 0.1f;
        if (Chain(player, 3)) return true;
    }
    if (t >= 187) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion16RightWeaponSkill2(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    const int sword = RightSword();
    if (InWindow(t, 191, 191.3f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 190, 190.1f);
    const bool glint = InWindow(t, 191, 191.5f);
    const bool spell = InWindow(t, 194, 194.5f);
    if (glint && FirstStepOfEffect(player)) {
        if (sword == 1 || sword == 8)
            SpawnOnBlade(player, kRightBlade, 2, 2, 60, 0.04f, 4, 4, 0, 0, -0.1f, 0.9f, 0.9f, 1,
                         14);
        else if (sword == 5 || sword == 21)
            SpawnOnBlade(player, kRightBlade, 2, 2, 60, 0.04f, 8, 4, 0, 0, -0.1f, 1, 0.9f, 0.6f,
                         18);
    }
    if (spell && FirstStepOfEffect(player)) {
        if (sword == 8) {
            SpawnBombAhead(player, -2, 0.9f, 0.9f, 0.9f, Right().powerB * 0.8f, Right().element);
        } else if (sword == 21) {
            SpawnThreeLightnings(player);
        }
    }
    if (!flash && !glint && !spell) player->effectLatch = 0;
    if (InWindow(t, 191, 196)) {
        t += 0.15f;
        if (t <= 193.5f) {
            LungeForward(player, 0.1f);
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 1.3f, 0.06f, kReactStagger));
        } else if (InWindow(t, 194, 195.5f)) {
            LungeForward(player, 0.1f);
            if (sword == 1)
                HitOnce(player,
                        RightBlow(player, 1.0f, Right().powerB * 1.3f, 0.06f, kReactHeavyHit));
            else if (sword == 5)
                HitOnce(player,
                        RightBlow(player, 1.0f, Right().powerB * 1.3f, 0.06f, kReactLaunch));
        } else {
            player->hitLatch = 0;
        }
    }
    if (ChainFrom(player, 196, 6, StartSpecialMoveChar0)) return true;
    if (t >= 197) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion17LeftWeaponSkill2(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.17f;
    if (t < 161) t -= 0.05f;
    const int sword = LeftSword();
    const bool secondPass = g_skillStage == 1;
    if (InWindow(t, 162, 162.4f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 160, 160.1f);
    const bool glint = InWindow(t, 160.8f, 161);
    const bool spell = InWindow(t, 162, 162.5f);
    if (glint && FirstStepOfEffect(player) && sword == 1)
        SpawnOnBlade(player, kLeftBlade, 2, 2, 60, 0.06f, 4, 4, 0, 0, -0.1f, 0.9f, 0.9f, 1, 14);
    if (spell && FirstStepOfEffect(player) && sword == 13) {
        SpawnOnBlade(player, kLeftBlade, 2, 3, 60, 0.1f, 8, 8, 0, 0, -0.1f, 1, 1, 1, 19, 0.05f);
        SpawnBombAhead(player, -2, 1, 0.9f, 0.6f, Left().powerA * 0.8f, Left().element);
    }
    if (!flash && !glint && !spell) player->effectLatch = 0;
    if (InWindow(t, 162, 165)) {
        t += 0.15f;
        LungeForward(player, secondPass ? 0.15f : 0.05f);
        if (t <= 164.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA, 0.06f, kReactLaunch));
        else
            player->hitLatch = 0;
    }
    if (InWindow(t, 165, 169)) {
        if (t <= 166) {
            t += 0.05f;
            LungeForward(player, 0.1f);
        }
        if (!secondPass) t += 0.1f;
    }
    if (t >= 166 && player->command > 0 && player->command != 3) return ChainOutOfPasses(player);
    if (t >= 169) {
        if (!secondPass) {
            g_skillStage = 1;
            t = 160;
        } else {
            EndPasses(player);
        }
    }
    return true;
}

bool RunChar0Motion21RightWeaponRush(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (t >= 80) t += 0.3f;
    const int sword = RightSword();
    if (InWindow(t, 81, 81.9f) || InOpenWindow(t, 92, 92.4f) || InOpenWindow(t, 94, 94.4f) ||
        InOpenWindow(t, 96, 96.4f))
        PlaySwing();
    const bool flash = CastFlashWindow(player, 80, 80.3f);
    const bool glint = InWindow(t, 84, 85) || InOpenWindow(t, 92, 93) || InOpenWindow(t, 94, 95) ||
                       InOpenWindow(t, 96, 97);
    if (glint && FirstStepOfEffect(player) && sword == 12)
        SpawnOnBlade(player, kRightBlade, 4, 3, 15, 0.05f, 6, 3, 0, 0, -0.25f, 1, 1, 1, 21);
    if (!flash && !glint) player->effectLatch = 0;
    bool hitWindow = false;
    if (InWindow(t, 81, 85)) {
        t += 0.5f;
        LungeForward(player, 0.1f);
        if (t <= 85) {
            hitWindow = true;
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 0.4f, 0.15f, kReactFlinch));
        }
    }
    if (t >= 85 && t < 90) t = 90;
    if (InWindow(t, 92, 93) || InWindow(t, 94, 95) || InWindow(t, 96, 97)) {
        hitWindow = true;
        LungeForward(player, 0.05f);
        if (t >= 96 && g_skillStage > 1)
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 0.5f, 0.15f, kReactHeavyHit));
        else
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB * 0.25f, 0.15f, kReactStagger));
    }
    if (!hitWindow) player->hitLatch = 0;
    if (t >= 98) {
        if ((sword == 2 && g_skillStage < 3) || (sword == 3 && g_skillStage < 2)) {
            ++g_skillStage;
            t = 92;
            return true;
        }
        const bool mayChain =
            (sword == 2 && g_skillStage >= 2) || ((sword == 3 || sword == 12) && g_skillStage >= 1);
        const int command = player->command;
        if (mayChain && ((command >= 1 && command <= 3) || command > 6))
            return ChainOutOfPasses(player);
    }
    if (t >= 100) EndPasses(player);
    return true;
}

bool RunChar0Motion22LeftWeaponSkill3(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    const int sword = LeftSword();
    if (InWindow(t, 131, 131.4f)) PlaySwing();
    const bool flash = g_skillStage == 0 && CastFlashWindow(player, 137, 137.1f);
    if (t >= 138) {
        g_skillStage = 1;
        t = 131;
    }
    if (InWindow(t, 131, 135)) {
        t += 0.3f;
        LungeForward(player, 0.4f);
        if (t <= 134.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.5f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    }
    const bool firstBeat = InWindow(t, 131.5f, 132);
    const bool beat = firstBeat || InWindow(t, 132.5f, 133) || InWindow(t, 133.5f, 134);
    if (beat && sword == 16) {
        SpawnOnBody(*player, 4, 3, 20, 0.025f, 8, 8, 0, 1, 0, {1, 1, 1}, 19);
        if (firstBeat) {
            PlayWave(kWaveBlaze);
            SpawnOnBlade(player, kLeftBlade, 2, 3, 60, 0.1f, 8, 8, 0, 0, -0.1f, 1, 1, 1, 19, 0.05f);
        }
    }
    if (beat && FirstStepOfEffect(player)) {
        if (sword == 2) {
            SpawnOnBody(*player, 3, 2, 1, 0.01f, 6, 6, 0, 1, 0, {0.9f, 0.9f, 1}, 10);
        } else if (sword == 12) {
            SpawnIceShard(player, 0.75f, 0.75f, 0, 0, Left().powerB * 0.8f, 3);
            SpawnOnBody(*player, 5, 3, 30, 0.025f, 6, 4.5f, 0, 0.2f, 0, {0.9f, 0.9f, 1}, 21);
            SpawnOnBody(*player, 3, 1, 1, 0.005f, 6, 6, 0, 0.2f, 0, {0.9f, 0.9f, 1}, 10);
        }
    }
    if (!flash && !beat) player->effectLatch = 0;
    if (g_skillStage == 1) {
        if (t >= 135 && player->command > 0 && player->command != 3)
            return ChainOutOfPasses(player);
        if (t >= 137) EndPasses(player);
    }
    return true;
}

bool RunChar0Motion23LeftWeaponSkill4(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (t <= 231.5f) t += 0.02f;
    const int sword = LeftSword();
    if (InWindow(t, 232, 232.2f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 230, 230.1f, 30);
    const bool glint = InWindow(t, 231.6f, 231.8f);
    if (glint && FirstStepOfEffect(player)) {
        if (sword == 5)
            SpawnOnBlade(player, kLeftBlade, 2, 2, 60, 0.04f, 10, 4, 0, 0, -0.12f, 1, 0.9f, 0.6f,
                         18);
        else if (sword == 11)
            SpawnOnBlade(player, kLeftBlade, 2, 2, 60, 0.04f, 10, 4, 0, 0, -0.12f, 1, 1, 1, 18);
        else if (sword == 19)
            SpawnOnBlade(player, kLeftBlade, 2, 3, 60, 0.04f, 10, 4, 0, 0, -0.12f, 1, 1, 1, 22);
    }
    if (!flash && !glint) player->effectLatch = 0;
    if (InWindow(t, 232, 234)) {
        if (t <= 233.8f) {
            t += 0.1f;
            LungeForward(player, 0.3f);
            if (sword == 5 || sword == 19)
                HitOnce(player,
                        LeftBlow(player, 1.0f, Left().powerA * 4.0f, 0.06f, kReactBlowback));
            else if (sword == 11 && player->hitLatch == 0)
                HitOnce(player,
                        LeftBlow(player, 1.0f, Left().powerA * KatanaFactor(), 0.06f, kReactStun));
        }
    } else {
        player->hitLatch = 0;
    }
    if (t > 234) {
        t += 0.04f;
        if (Chain(player, 3)) return true;
    }
    if (t >= 235) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion24RightWeaponSkill3(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (t <= 236.5f) t += 0.02f;
    const int sword = RightSword();
    if (InWindow(t, 237, 237.2f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 235, 235.1f);
    const bool glint = InWindow(t, 236.6f, 236.8f);
    const bool shot = InWindow(t, 238, 238.5f);
    if (glint && FirstStepOfEffect(player)) {
        if (sword == 11)
            SpawnOnBlade(player, kRightBlade, 2, 2, 60, 0.04f, 10, 4, 0, 0, -0.12f, 1, 1, 1, 18);
        else if (sword == 13)
            SpawnOnBlade(player, kRightBlade, 2, 3, 60, 0.04f, 8, 4, 0, 0, -0.12f, 1, 1, 1, 19,
                         0.05f);
        else if (sword == 14)
            SpawnOnBlade(player, kRightBlade, 2, 2, 60, 0.04f, 8, 4, 0, 0, -0.12f, 1, 0, 0, 18);
    }
    if (shot && FirstStepOfEffect(player) && sword == 13)
        SpawnOnBody(*player, 11, 3, 20, 0.04f, 15, 0.2f, 0, 1.5f, -2, {1, 1, 1}, 19,
                    Right().powerB * 0.8f, Right().element);
    if (!flash && !glint && !shot) player->effectLatch = 0;
    if (InWindow(t, 237, 238.8f)) {
        t += 0.1f;
        LungeForward(player, sword == 13 ? 0.1f : 0.3f);
        if (sword != 11)
            HitOnce(player, RightBlow(player, 1.0f, Right().powerB, 0.06f, kReactHeavyHit));
        else if (player->hitLatch == 0)
            HitOnce(player,
                    RightBlow(player, 1.0f, Right().powerB * KatanaFactor(), 0.06f, kReactStun));
    } else {
        player->hitLatch = 0;
    }
    if (t > 239) {
        t += 0.04f;
        if (Chain(player, 6)) return true;
    }
    if (t >= 240) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion25MagicSkill(Actor* player) {
    ShowMotionPose(player);
    const float t = player->animTime;
    if (InWindow(t, 188, 188.3f)) PlaySwing();
    if (InWindow(t, 187, 187.1f)) {
        if (FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
    } else if (InWindow(t, 188, 189)) {
        RunEmission(player, EmitMagicSkill);
    } else {
        player->effectLatch = 0;
    }
    AdvanceVolley(player);
    const int command = player->command;
    if (player->animTime >= 189.2f && command >= 1 && command <= 6) {
        StartSpecialMoveChar0(player);
        return true;
    }
    if (player->animTime >= 190) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion26ChannelledMagic(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    if (InWindow(t, 224, 224.1f)) {
        if (FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
    } else if (InWindow(t, 226.5f, 228)) {
        if (player->effectLatch < 40 && player->command == 9) {
            ChannelMagic(player);
        } else {
            player->effectLatch = 0;
            t = 228;
        }
    } else {
        player->effectLatch = 0;
    }
    t += 0.05f;
    if (t >= 225 && t < 228) t += 0.05f;
    if (t >= 228 && player->effectLatch > 0) t = 228;
    if (t >= 229) {
        t += 0.05f;
        if (Chain(player, 9)) return true;
    }
    if (t >= 230) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion27LeftWeaponSkill5(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.1f;
    if (InWindow(t, 173, 173.3f) || InWindow(t, 175, 175.3f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 170, 170.3f);
    const bool glint = InWindow(t, 173, 174);
    if (glint && FirstStepOfEffect(player) && LeftSword() == 14)
        SpawnOnBlade(player, kLeftBlade, 2, 2, 60, 0.03f, 8, 4, 0, 0, -0.5f, 1, 0, 0, 18);
    if (!flash && !glint) player->effectLatch = 0;
    if (InWindow(t, 173, 175)) {
        t += 0.15f;
        LungeForward(player, 0.4f);
        if (t <= 174.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.6f, 0.06f, kReactFlinch));
        else
            player->hitLatch = 0;
    } else if (InWindow(t, 175, 178)) {
        t += 0.05f;
        LungeForward(player, 0.2f);
        if (t <= 177.5f)
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.6f, 0.06f, kReactKnockdown));
        else
            player->hitLatch = 0;
    }
    if (ChainFrom(player, 178.5f, 3, StartSpecialMoveChar0)) return true;
    if (t >= 179) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion28LeftWeaponSkill6(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.15f;
    if (t >= 103 && t < 160) t += 0.05f;
    if (t < 161) t -= 0.05f;
    const int sword = LeftSword();
    if (InWindow(t, 101, 101.13f) || InWindow(t, 104, 104.13f) || InWindow(t, 162, 162.4f))
        PlaySwing();
    const bool flash = CastFlashWindow(player, 100, 100.5f);
    const bool glint = InWindow(t, 101.2f, 101.7f);
    if (glint && FirstStepOfEffect(player)) {
        if (sword == 15)
            SpawnOnBlade(player, kLeftBlade, 2, 2, 60, 0.025f, 8, 4, 0, 0, 0, 0.7f, 1, 0.9f, 18);
        else if (sword == 17)
            SpawnOnBlade(player, kLeftBlade, 2, 3, 60, 0.025f, 8, 4, 0, 0, 0, 1, 1, 1, 21);
    }
    if (!flash && !glint) player->effectLatch = 0;
    bool hitWindow = false;
    if (InWindow(t, 101, 103) || InWindow(t, 104, 106)) {
        t += 0.1f;
        LungeForward(player, 0.1f);
        if (InWindow(t, 102, 102.5f) || InWindow(t, 104.5f, 105.8f)) {
            hitWindow = true;
            HitOnce(player, LeftBlow(player, 1.5f, Left().powerA, 0.06f, kReactFlinch));
        }
    } else if (InWindow(t, 162, 165)) {
        t += 0.15f;
        LungeForward(player, 0.15f);
        if (InWindow(t, 162, 164.5f)) {
            hitWindow = true;
            HitOnce(player, LeftBlow(player, 1.0f, Left().powerA * 1.6f, 0.06f, kReactLaunch));
        }
    }
    if (!hitWindow) player->hitLatch = 0;
    if (t >= 106 && t < 110) t = 161;
    if (InWindow(t, 165, 166)) {
        t += 0.05f;
        LungeForward(player, 0.1f);
    }
    if (ChainFrom(player, 166, 3, StartSpecialMoveChar0)) return true;
    if (t >= 169) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion29LeftWeaponSkill7(Actor* player) {
    float& t = player->animTime;
    if (t < 161) g_char0PassCount = 0;
    if (t >= 270 && g_char0PassCount < 1) {
        t = 260;
        g_char0PassCount = 1;
    }
    ShowMotionPose(player);
    t += 0.15f;
    if (t < 161) t -= 0.05f;
    if (InWindow(t, 165, 166)) {
        t += 0.05f;
        LungeForward(player, 0.1f);
    }
    if (InWindow(t, 162, 165)) {
        t += 0.15f;
        LungeForward(player, 0.15f);
    }
    if (t >= 166 && t <= 170) t = 259;
    if (InWindow(t, 260, 261)) t += 0.1f;
    if (InWindow(t, 261, 263)) t += 0.2f;
    if (InWindow(t, 263, 264)) t += 0.1f;
    if (InWindow(t, 264, 267)) t += 0.2f;
    if (InWindow(t, 267, 268)) t += 0.4f;
    if (t >= 270) t -= 0.05f;
    if (InWindow(t, 162, 162.4f)) PlaySwing();
    bool effectWindow = false;
    if (InWindow(t, 160, 160.5f)) {
        effectWindow = true;
        if (FirstStepOfEffect(player)) {
            player->invulnTimer = 90;
            SpawnCastFlash(*player, 15);
        }
    }
    struct Strike {
        float low, high, speed;
        int texture;
        float reach, push;
        int element, reaction;
    };
    const int finalReaction = g_char0PassCount == 1 ? kReactBlowback : kReactFlinch;
    const Strike strikes[4] = {
        {162, 164.5f, 0.1f, 19, 1.0f, 0.06f, kElemFire, kReactLaunchHigh},
        {261, 262.5f, 0.12f, 20, 1.5f, 0.03f, kElemThunder, kReactFlinch},
        {265, 266.5f, 0.12f, 21, 1.5f, 0.03f, kElemIce, kReactFlinch},
        {268.5f, 269.5f, 0.12f, 22, 1.5f, 0.06f, kElemHoly, finalReaction},
    };
    bool hitWindow = false;
    for (const Strike& s : strikes) {
        if (!InWindow(t, s.low, s.high)) continue;
        effectWindow = hitWindow = true;
        if (FirstStepOfEffect(player))
            SpawnOnBlade(player, kLeftBlade, 2, 3, 60, s.speed, 8, 4, 0, 0, 0, 1, 1, 1, s.texture);
        HitOnce(player,
                LeftBlow(player, s.reach, Left().powerA * 1.6f, s.push, s.reaction, s.element));
    }
    if (!effectWindow) player->effectLatch = 0;
    if (!hitWindow) player->hitLatch = 0;
    if (ChainFrom(player, 272, 3, StartSpecialMoveChar0)) return true;
    if (t >= 273) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion30RightWeaponSkill4(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.05f;
    if (t <= 236.5f) t -= 0.03f;
    if (InWindow(t, 237, 238.8f)) {
        t += 0.1f;
        LungeForward(player, 0.3f);
    }
    if (InWindow(t, 237, 237.2f)) PlaySwing();
    const int sword = RightSword();
    constexpr float kGathers[4][2] = {
        {235, 235.1f}, {235.4f, 235.5f}, {235.9f, 236}, {236.4f, 236.5f}};
    bool effectWindow = false;
    for (int i = 0; i < 4; ++i) {
        if (!InWindow(t, kGathers[i][0], kGathers[i][1])) continue;
        effectWindow = true;
        if (!FirstStepOfEffect(player)) continue;
        if (sword == 19)
            SpawnOnBody(*player, 20, 3, 30, 0.03f, 4, 6, 0, 1, 0, {1, 1, 1}, 22);
        else if (sword == 20)
            SpawnOnBody(*player, 20, 3, 30, 0.03f, 4, 6, 0, 1, 0, {1, 1, 1}, 19 + i);
        SpawnFlashCone(player);
    }
    if (InWindow(t, 236.6f, 236.8f)) {
        effectWindow = true;
        if (FirstStepOfEffect(player)) {
            if (sword == 19)
                SpawnOnBlade(player, kRightBlade, 2, 2, 60, 0.04f, 8, 4, 0, 0, -0.5f, 0.5f, 1, 0.9f,
                             18);
            else if (sword == 20)
                SpawnOnBlade(player, kRightBlade, 2, 2, 60, 0.04f, 8, 4, 0, 0, -0.5f, 1, 0.9f, 0.5f,
                             18);
        }
    }
    if (!effectWindow) player->effectLatch = 0;
    // The least damage: hit resolution raises the power to the target's defence + 1, and the
    // swords 19 and 20 then halve what is left or leave 1.
    if (InWindow(t, 237, 238.8f))
        HitOnce(player, RightBlow(player, 1.0f, -100, 0.06f, kReactHeavyHit));
    else
        player->hitLatch = 0;
    if (t > 239) {
        t += 0.04f;
        if (Chain(player, 6)) return true;
    }
    if (t >= 240) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion31LeftWeaponSkill8(Actor* player) {
    float& t = player->animTime;
    if (InWindow(t, 255, 255.2f)) g_char0StanceTimer = 0;
    if (t >= 255.8f && g_char0StanceTimer <= 120) {
        t = 256;
        ++g_char0StanceTimer;
    }
    ShowMotionPose(player);
    t += 0.15f;
    if (InWindow(t, 255, 255.2f)) PlayWave(kWaveSword);
    if (InWindow(t, 235, 235.1f)) {
        if (FirstStepOfEffect(player)) {
            SpawnOnBody(*player, 20, 3, 30, 0.03f, 4, 6, 0, 1, 0, {1, 1, 1}, 21);
            SpawnFlashCone(player);
        }
    } else {
        player->effectLatch = 0;
    }
    if (t > 256.2f) {
        t += 0.04f;
        if (Chain(player, 3)) return true;
    }
    if (t >= 257) EndSpecialMotion(player);
    return true;
}

bool RunChar0Motion32LeftWeaponSkill9(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.14f;
    if (InWindow(t, 243, 251)) t += 0.06f;
    if (InWindow(t, 243, 249.5f)) LungeForward(player, 0.1f);
    if (InWindow(t, 243, 243.5f)) PlaySwing();
    const bool flash = CastFlashWindow(player, 240, 240.5f);
    const bool spell = InWindow(t, 250, 250.5f);
    if (spell && FirstStepOfEffect(player)) SpawnThreeLightnings(player);
    if (!flash && !spell) player->effectLatch = 0;
    if (InWindow(t, 244.5f, 245))
        HitOnce(player, LeftBlow(player, 1.5f, Left().powerA * 3.0f, 0.06f, kReactHeavyHit));
    else if (InWindow(t, 249, 250))
        HitOnce(player, LeftBlow(player, 1.5f, Left().powerA * 3.0f, 0.06f, kReactStagger));
    else
        player->hitLatch = 0;
    if (ChainFrom(player, 251, 3, StartSpecialMoveChar0)) return true;
    if (t >= 254) EndSpecialMotion(player);
    return true;
}

namespace {

// One strike of the rush: a hit window from one blade, closed by the latch, reset outside.
void RushStrike(Actor* player, bool inWindow, const MotionBlow& blow) {
    if (inWindow)
        HitOnce(player, blow);
    else
        player->hitLatch = 0;
}

void RushRight(Actor* player, float lunge) {
    float& t = player->animTime;
    t += 0.15f;
    if (InWindow(t, 81, 81.5f)) PlaySwing();
    const bool window = InWindow(t, 81, 89);
    if (window) {
        t += 0.4f;
        LungeForward(player, lunge);
    }
    RushStrike(player, window, RightBlow(player, 1.0f, Right().powerB * 1.5f, 0.06f, kReactFlinch));
}

void RushNext(float& t, float time) {
    ++g_skillStage;
    t = time;
}

}  // namespace

bool RunChar0Motion36RushCombo(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.1f;
    const MotionBlow leftCut = LeftBlow(player, 1.0f, Left().powerA * 1.5f, 0.06f, kReactFlinch);
    switch (g_skillStage) {
        case 0:
            RushRight(player, 0.3f);
            if (t >= 90) RushNext(t, 101);
            break;
        case 1:
        case 6: {
            if (InWindow(t, 101, 101.13f)) PlaySwing();
            const bool window = InWindow(t, 101, 103);
            if (window) t += 0.1f;
            RushStrike(player, window, leftCut);
            if (t >= 104) RushNext(t, 140);
            break;
        }
        case 2:
        case 7: {
            t += 0.15f;
            if (InWindow(t, 141, 141.22f)) PlaySwing();
            const bool window = InWindow(t, 141, 144);
            if (window) LungeForward(player, 0.05f);
            RushStrike(player, window,
                       RightBlow(player, 1.0f, Right().powerB * 1.5f, 0.06f, kReactFlinch));
            if (t >= 147) RushNext(t, 147);
            break;
        }
        case 3:
        case 8: {
            if (InWindow(t, 147, 147.3f)) PlaySwing();
            const bool window = InWindow(t, 147, 150);
            if (window) {
                t += 0.15f;
                LungeForward(player, 0.05f);
            }
            RushStrike(player, window, leftCut);
            if (t >= 150) RushNext(t, 80);
            break;
        }
        case 4:
        case 9:
            RushRight(player, 0.05f);
            if (t >= 90) RushNext(t, 104);
            break;
        case 5:
        case 10: {
            if (InWindow(t, 104, 104.13f)) PlaySwing();
            const bool window = InWindow(t, 104, 106);
            if (window) {
                t += 0.1f;
                LungeForward(player, 0.05f);
            }
            RushStrike(player, window, leftCut);
            if (t >= 106) RushNext(t, g_skillStage == 10 ? 160 : 101);
            break;
        }
        default: {
            const bool last = g_skillStage >= 12;
            t += 0.05f;
            if (t < 161) t -= 0.05f;
            if (InWindow(t, 162, 162.4f)) PlaySwing();
            const bool window = InWindow(t, 162, 165);
            if (window) {
                t += 0.15f;
                LungeForward(player, last ? 0.15f : 0.05f);
            }
            RushStrike(player, window,
                       LeftBlow(player, 1.0f, Left().powerA * 1.5f, 0.06f, kReactLaunchHigh));
            if (InWindow(t, 165, 169)) {
                if (t <= 166) {
                    t += 0.05f;
                    LungeForward(player, 0.1f);
                }
                if (!last) t += 0.1f;
            }
            if (t >= 169) {
                if (!last) {
                    RushNext(t, 160);
                } else {
                    EndPasses(player);
                }
            }
            break;
        }
    }
    return true;
}
