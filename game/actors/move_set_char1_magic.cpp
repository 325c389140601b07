// Character 1's magic: the elemental hand trails and power-up, and the motions of magic 7-10.

#include <initializer_list>
#include "actors/action_states.h"
#include "actors/cast_flash.h"
#include "actors/motion_steps.h"
#include "actors/move_set_char1.h"
#include "run/run_state.h"

namespace {

constexpr float kTurnStep = 0.034906585f;  // 2 degrees

// The element of the trails: fire, thunder, ice, holy, and fire again for magic 5.
int TrailElement() {
    const int magic = g_liveRecord.magicIndex;
    return magic > 4 ? magic - 4 : magic;
}

// Every running hand trail of the player is finished; the pool releases it on its next pass.
void EndHandTrails(const Actor* player) {
    for (EffectSlot& effect : g_effects)
        if (effect.state > 0 && effect.kind == kEffectHandTrail && effect.owner == player->slot)
            effect.state = kEffectFinished;
}

void SpawnHandTrail(const Actor* player, IDirect3DRMFrame* source, float speed) {
    const int element = TrailElement();
    SpawnEffect(2, 3, player->slot, source, 20, speed, 4, 4, 0, 0, 0, 1, 1, 1, 18 + element, 0.1f,
                element);
}

MotionBlow Fist(IDirect3DRMFrame* source, float power, int reaction, int element = kElemNone) {
    return {source, 1.0f, power, 0.06f, element, reaction};
}

// The blow of both fists: the right only when the left missed.
void HitBothFists(Actor* player, int& flag, float power, int reaction, int element = kElemNone) {
    HitFirstOrSecond(*player, flag, Fist(Char1LeftFist(*player), power, reaction, element),
                     Fist(Char1RightFist(*player), power, reaction, element));
}

void CastFlashOnce(Actor* player, bool inWindow) {
    if (inWindow && FirstStepOfEffect(player)) SpawnCastFlash(*player, 15);
}

void SpawnIceCrystal(const Actor* player, float scale, float size, float x, float z, float damage) {
    SpawnOnBody(*player, 25, 8, 5, 0.07f, scale, size, x, 0, z, {0.8f, 0.8f, 1}, 17, damage, 3);
    SpawnImpactPair(*player, x, z);
}

void SpawnIceShard(const Actor* player, float scale, float x, float z) {
    SpawnOnBody(*player, 19, 8, 20, 0.07f, scale, scale, x, 0, z, {0.8f, 0.8f, 1}, 17, 15, 3);
    SpawnImpactPair(*player, x, z);
}

// A fire bomb with its burst and flash at (0, 0, z); `scale`/`size` of the bomb and the flash.
void SpawnFireBomb(const Actor* player, float z, float bombScale, float bombSize, float damage) {
    SpawnOnBody(*player, 17, 5, 3, 0.01f, bombScale, bombSize, 0, 0, z, {1, 0.9f, 0.6f}, 11, damage,
                1);
    SpawnOnBody(*player, 5, 2, 30, 0.03f, 4, 4, 0, 0.5f, z, {1, 0.9f, 0.6f}, 18);
    SpawnOnBody(*player, 3, 1, 1, 0.01f, 6, 6, 0, 0.5f, z, {1, 0.9f, 0.6f}, 10);
}

// Slots 29, 31 and 36: a lunge with both fists, three effect beats between 229.5 and 230.8.
struct Uppercut {
    float step;
    float lunge;
    int flagSlot;
    int ownCommand;
    float power;
    int element;
};

template <typename Beat>
bool RunUppercut(Actor* player, const Uppercut& u, Beat beat) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += u.step;
    if (InWindow(t, 229, 231)) {
        t += 0.05f;
        LungeForward(player, u.lunge);
    }
    if (InWindow(t, 229, 229.5f)) PlaySwing();
    const bool flash = InWindow(t, 228, 228.1f);
    const bool beats =
        InWindow(t, 229.5f, 229.8f) || InWindow(t, 230, 230.3f) || InWindow(t, 230.5f, 230.8f);
    CastFlashOnce(player, flash);
    if (beats && FirstStepOfEffect(player)) beat();
    if (!flash && !beats) player->effectLatch = 0;
    int& flag = g_char1HitFlags[u.flagSlot];
    if (InWindow(t, 229, 231)) {
        if (t <= 230.7f)
            HitBothFists(player, flag, u.power, kReactHeavyHit, u.element);
        else
            flag = 0;
    }
    if (ChainChar1Past(player, 231.2f, u.ownCommand)) return true;
    if (t >= 232) EndChar1Request(player);
    return true;
}

// Slots 27 and 33: a straight punch with three effect beats.
struct Straight {
    float step;
    float fast;
    int flagSlot;
    int reaction;
};

template <typename Beat>
bool RunStraight(Actor* player, const Straight& s, Beat beat) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += s.step;
    if (t <= 151) t -= 0.04f;
    if (InWindow(t, 151, 152)) t += s.fast;
    if (InWindow(t, 152.8f, 153.2f)) t -= 0.03f;
    if (InWindow(t, 151.5f, 152)) PlaySwing();
    const bool flash = InWindow(t, 150.5f, 150.7f);
    const bool beats =
        InWindow(t, 151.5f, 151.7f) || InWindow(t, 152, 152.2f) || InWindow(t, 152.5f, 152.7f);
    CastFlashOnce(player, flash);
    if (beats && FirstStepOfEffect(player)) beat();
    if (!flash && !beats) player->effectLatch = 0;
    int& flag = g_char1HitFlags[s.flagSlot];
    if (InWindow(t, 151.5f, 153)) {
        if (t <= 152.7f) {
            LungeForward(player, 0.3f);
            HitOnceGuarded(*player, flag, Fist(Char1LeftFist(*player), 52, s.reaction));
        } else {
            flag = 0;
        }
    }
    if (ChainChar1Past(player, 153, 7)) return true;
    if (t >= 155) EndChar1Request(player);
    return true;
}

// Slots 32, 34 and 35: a line of spawns from a counter held in [243.5, 244].
template <typename Spawn>
bool RunCounterWindow(Actor* player, int ownCommand, int lastCounter, Spawn spawn) {
    ShowMotionPose(player);
    float& t = player->animTime;
    int& counter = player->effectLatch;
    if (InWindow(t, 243, 243.2f)) PlaySwing();
    if (InWindow(t, 240, 240.1f)) {
        CastFlashOnce(player, true);
    } else if (InWindow(t, 243.5f, 244)) {
        if (counter > lastCounter) {
            t = 244;
            counter = 0;
        } else {
            spawn(counter);
            ++counter;
        }
    } else {
        counter = 0;
    }
    t += 0.1f;
    if (InWindow(t, 242, 244)) t += 0.05f;
    if (t >= 244 && counter != 0) t = 244;
    if (InWindow(t, 244, 245)) t -= 0.02f;
    if (ChainChar1Past(player, 244.5f, ownCommand)) return true;
    if (t >= 245) EndChar1Request(player);
    return true;
}

}  // namespace

bool RunChar1Motion20Magic1A(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.08f;
    if (InWindow(t, 229, 231)) {
        t += 0.05f;
        LungeForward(player, 0.2f);
    }
    if (InWindow(t, 229, 229.5f)) PlaySwing();
    const bool flash = InWindow(t, 228, 228.1f);
    CastFlashOnce(player, flash);
    if (!flash) player->effectLatch = 0;
    if (InWindow(t, 228.5f, 228.6f)) {
        EndHandTrails(player);
        SpawnHandTrail(player, Char1LeftFist(*player), 0.05f);
        SpawnHandTrail(player, Char1RightFist(*player), 0.05f);
    }
    int& flag = g_char1HitFlags[20];
    if (InWindow(t, 229, 231)) {
        if (t <= 230.7f)
            HitBothFists(player, flag, 57, kReactHeavyHit);
        else
            flag = 0;
    }
    if (ChainChar1Past(player, 231.2f, 7)) return true;
    if (t >= 232) EndChar1Request(player);
    return true;
}

namespace {

void EmitMagic1B(Actor* player) {
    int& counter = player->effectLatch;
    switch (g_liveRecord.magicIndex) {
        case 1:
            SpawnOnBody(*player, 11, 3, 20, 0.04f, 12, 0.2f, 0, 1.5f, -1, {1, 1, 1}, 19, 30, 1);
            SpawnFireRing(*player, 40, 19);
            counter = 21;
            break;
        case 2:
            if (counter % 2 == 0) {
                const float x = RandomSpotCoordinate();
                const float z = RandomSpotCoordinate();
                SpawnLightningAt(*player, 3, 3, x, z, 40);
            }
            ++counter;
            break;
        case 3:
            SpawnIceShard(player, 1.5f, 0, -2);
            SpawnIceShard(player, 1.0f, -1.6f, -1.6f);
            SpawnIceShard(player, 1.0f, 1.6f, -1.6f);
            counter = 21;
            break;
        case 4:
            SpawnFiveHolyLights(*player);
            SpawnFireRing(*player, 40, 22);
            counter = 21;
            break;
        case 5:
            if (counter % 4 == 0) SpawnRandomFireDrop(*player);
            ++counter;
            break;
        default:
            ++counter;
            break;
    }
}

}  // namespace

bool RunChar1Motion21Magic1B(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    int& counter = player->effectLatch;
    if (InWindow(t, 206, 206.5f)) PlaySwing();
    if (InWindow(t, 206, 206.2f)) {
        EndHandTrails(player);
        CastFlashOnce(player, true);
    }
    if (InWindow(t, 206, 207)) {
        if (counter < 20 && player->command == 8) {
            EmitMagic1B(player);
        } else {
            counter = 0;
            t = 207;
        }
    } else {
        counter = 0;
    }
    t += 0.05f;
    if (InWindow(t, 206, 208)) t += 0.1f;
    if (t >= 207 && counter > 0) t = 207;
    if (ChainChar1Past(player, 208, 8)) return true;
    if (t >= 210) EndChar1Request(player);
    return true;
}

bool RunChar1Motion22Magic1C(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.08f;
    const bool flash = InWindow(t, 234, 234.2f);
    CastFlashOnce(player, flash);
    if (!flash) player->effectLatch = 0;
    if (InWindow(t, 236, 236.2f)) {
        EndHandTrails(player);
        SpawnHandTrail(player, Char1LeftFist(*player), 0.002f);
        SpawnHandTrail(player, Char1RightFist(*player), 0.002f);
        SpawnHandTrail(player, Char1LeftFoot(), 0.002f);
        SpawnHandTrail(player, Char1RightFoot(), 0.002f);
    }
    if (ChainChar1Past(player, 237, 9)) return true;
    if (t >= 237) EndChar1Request(player);
    return true;
}

bool RunChar1Motion27Special7A(Actor* player) {
    return RunStraight(player, {0.12f, 0.1f, 27, kReactStagger}, [&] {
        SpawnOnBody(*player, 3, 2, 1, 0.01f, 6, 6, 0, 1, 0, {0.9f, 0.9f, 1}, 10);
    });
}

bool RunChar1Motion28Special7B(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.4f;
    if (t < 181) g_char1RepeatDone28 = 0;
    const bool flash = InWindow(t, 180.5f, 180.9f);
    CastFlashOnce(player, flash);
    if (!flash) player->effectLatch = 0;
    int& flag = g_char1HitFlags[28];
    if (InWindow(t, 182, 182.5f) || InWindow(t, 186, 186.5f) || InWindow(t, 190, 190.5f))
        PlaySwing();
    if (InWindow(t, 182, 191.5f)) {
        if (InWindow(t, 182, 183) || InWindow(t, 186, 187) || InWindow(t, 190, 191)) {
            t += 0.22f;
            LungeForward(player, 0.3f);
            HitOnceGuarded(*player, flag, {Char1RightFoot(), 1.0f, 19, 0.12f, 0, kReactHeavyHit});
        } else {
            flag = 0;
        }
    }
    if (t > 193) {
        if (g_char1RepeatDone28 == 0) {
            g_char1RepeatDone28 = 1;
            t = 181;
        } else if (ChainChar1Past(player, 193, 8)) {
            return true;
        }
    }
    if (t >= 195) EndChar1Request(player);
    return true;
}

bool RunChar1Motion29Special7C(Actor* player) {
    return RunUppercut(player, {0.08f, 0.4f, 29, 9, 110, kElemNone}, [&] {
        struct Spark {
            float h, r, g, b;
        };
        constexpr Spark kSparks[6] = {{1.0f, 0.5f, 1, 1},    {0.9f, 1, 0.5f, 1},
                                      {0.8f, 1, 1, 0.5f},    {0.7f, 0.5f, 1, 0.5f},
                                      {0.6f, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 0.5f}};
        for (const Spark& s : kSparks)
            SpawnOnBody(*player, 8, 2, 3, 0.025f, 3, 1.5f, 0, s.h, 0, {s.r, s.g, s.b}, 18);
    });
}

bool RunChar1Motion30Special8A(Actor* player) {
    ShowMotionPose(player);
    float& t = player->animTime;
    t += 0.06f;
    if (InWindow(t, 224, 227)) t += 0.08f;
    if (InOpenWindow(t, 224, 225) || InOpenWindow(t, 226, 227)) LungeForward(player, 0.1f);
    if (InWindow(t, 224, 224.5f) || InWindow(t, 226, 226.5f)) PlaySwing();
    // The flash's window lies before the start time 223, so the motion never shows it.
    const bool flash = InWindow(t, 220, 220.1f);
    const bool bombs = InWindow(t, 224.5f, 225) || InWindow(t, 226.5f, 227);
    CastFlashOnce(player, flash);
    if (bombs && FirstStepOfEffect(player)) SpawnFireBomb(player, -1.5f, 0.8f, 2, 40);
    if (!flash && !bombs) player->effectLatch = 0;
    if (ChainChar1Past(player, 227, 7)) return true;
    if (t >= 228) EndChar1Request(player);
    return true;
}

bool RunChar1Motion31Special8B(Actor* player) {
    return RunUppercut(player, {0.08f, 0.3f, 31, 8, 110, kElemNone},
                       [&] { SpawnFireBomb(player, 0, 0.6f, 2, 30); });
}

bool RunChar1Motion32Special8C(Actor* player) {
    return RunCounterWindow(player, 9, 49, [&](int counter) {
        if (counter % 10 != 0) return;
        const float z = -(static_cast<float>(counter) * 0.2f) - 1;
        SpawnOnBody(*player, 17, 5, 3, 0.01f, 1, 3, 0, 0, z, {1, 0.9f, 0.6f}, 11, 60, 1);
        SpawnOnBody(*player, 5, 2, 30, 0.03f, 4, 4, 0, 0.5f, z, {1, 0.9f, 0.6f}, 18);
        SpawnOnBody(*player, 3, 1, 1, 0.01f, 6, 6, 0, 0.5f, z, {1, 0.9f, 0.6f}, 10);
    });
}

bool RunChar1Motion33Special9A(Actor* player) {
    return RunStraight(player, {0.08f, 0.08f, 33, kReactHeavyHit},
                       [&] { SpawnIceCrystal(player, 2, 1.5f, 0, 0, 30); });
}

bool RunChar1Motion34Special9B(Actor* player) {
    return RunCounterWindow(player, 8, 49, [&](int counter) {
        struct Ring {
            float x, z, scale, size, damage;
        };
        constexpr Ring kRing[5] = {{0, -2, 2, 2, 40},
                                   {1.3f, -1.7f, 1, 1.8f, 30},
                                   {1.7f, -1.3f, 1, 1.6f, 30},
                                   {2, 0, 1, 1.4f, 20},
                                   {1.7f, 1.3f, 1, 1.2f, 20}};
        if (counter % 10 != 0 || counter > 40) return;
        const Ring& r = kRing[counter / 10];
        SpawnIceCrystal(player, r.scale, r.size, r.x, r.z, r.damage);
        if (counter > 0) SpawnIceCrystal(player, r.scale, r.size, -r.x, r.z, r.damage);
    });
}

bool RunChar1Motion35Special9C(Actor* player) {
    return RunCounterWindow(player, 9, 29, [&](int counter) {
        if (counter == 0) {
            SpawnIceCrystal(player, 1, 1, 0, -1, 30);
        } else if (counter == 10) {
            SpawnIceCrystal(player, 1.5f, 1.25f, -1, -3, 35);
            SpawnIceCrystal(player, 1.5f, 1.25f, 1, -3, 35);
        } else if (counter == 20) {
            for (float x : {0.0f, -2.0f, 2.0f})
                SpawnIceCrystal(player, 2, 1.5f, x, -5, 40);
        }
    });
}

bool RunChar1Motion36Special10A(Actor* player) {
    return RunUppercut(player, {0.06f, 0.3f, 36, 7, 110, kElemHoly}, [&] {
        SpawnOnBody(*player, 4, 3, 40, 0.025f, 6, 4, 0, 1, 0, {1, 1, 1}, 22);
    });
}

bool RunChar1Motion37Special10B(Actor* player) {
    float& t = player->animTime;
    if (InWindow(t, 205, 205.5f)) {
        g_char1ShotCount = 0;
        g_char1AimHold = 0;
    }
    if (t >= 208 && g_char1ShotCount < 3) {
        ++g_char1ShotCount;
        t = 206;
        g_char1AimHold = 0;
    }
    ShowMotionPose(player);
    t += 0.05f;
    if (InWindow(t, 206, 208)) t += 0.1f;
    if (t >= 206 && g_char1AimHold < 30) {
        ++g_char1AimHold;
        t = 206;
        const int direction = player->input & 0xF;
        if (player->frame && direction == 4)
            player->frame->SetRotation(player->frame, 0, 1, 0, -kTurnStep);
        else if (player->frame && direction == 8)
            player->frame->SetRotation(player->frame, 0, 1, 0, kTurnStep);
    }
    if (InWindow(t, 206.2f, 206.5f)) PlaySwing();
    const bool flash = InWindow(t, 205, 205.5f);
    const bool shot = InWindow(t, 206.3f, 206.8f);
    CastFlashOnce(player, flash);
    if (shot && FirstStepOfEffect(player)) {
        SpawnOnBody(*player, 11, 2, 20, 0.04f, 12, 0.25f, 0, 1.5f, -1, {0.7f, 1, 0.9f}, 18, 30, 4);
        SpawnFireRing(*player, 40, 22);
    }
    if (!flash && !shot) player->effectLatch = 0;
    if (ChainChar1Past(player, 208.5f, 8)) return true;
    if (t >= 210) EndChar1Request(player);
    return true;
}

bool RunChar1Motion38Special10C(Actor* player) {
    float& t = player->animTime;
    if (InWindow(t, 234, 234.2f)) g_char1StanceTimer = 0;
    if (t > 236 && g_char1StanceTimer < 120) {
        ++g_char1StanceTimer;
        t = 236;
    }
    ShowMotionPose(player);
    t += 0.08f;
    const bool flash = InWindow(t, 234, 234.2f);
    CastFlashOnce(player, flash);
    if (!flash) player->effectLatch = 0;
    if (ChainChar1Past(player, 237, 9)) return true;
    if (t >= 237) EndChar1Request(player);
    return true;
}
