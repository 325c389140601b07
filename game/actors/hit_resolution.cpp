#include "actors/hit_resolution.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "field/field_scene.h"
#include "run/run_state.h"

int g_comboHits = 0;
int g_comboDamage = 0;
int g_comboHudTimer = 0;

namespace {

constexpr int kLongSword = 21;
constexpr int kBindingSword = 7;
constexpr int kDrainSword = 14;
constexpr int kHalvingSword = 19;
constexpr int kLastBreathSword = 20;
constexpr int kSlayingSword = 19;

bool IsEnemySlot(int slot) {
    return slot >= 1 && slot <= 3;
}

// Outside a reaction (downed past the landing, launched out of reach, squashed) a body is not hit.
bool IsOutOfReach(const Actor& target) {
    const float t = target.animTime;
    if (target.invulnTimer != 0) return true;
    switch (target.action) {
        case kActKnockdown:
        case kActBlowback:
            return t > 38.0f;
        case kActHeavyHit:
            return t > 53.0f;
        case kActLaunched:
            return t > 38.0f || t < 34.0f;
        case kActSquashed:
            return true;
        default:
            return false;
    }
}

float BodyCentreHeight(const Actor& target) {
    const bool airborne = target.animTime > 35.0f && target.animTime < 37.0f;
    return target.pos.y + (airborne ? target.radius * 1.5f : target.radius);
}

bool IsAttackerLimb(IDirect3DRMFrame* hitFrame, const Actor& attacker) {
    for (IDirect3DRMFrame* frame : attacker.hitFrames)
        if (frame && frame == hitFrame) return true;
    return (g_playerLeftFootFrame && hitFrame == g_playerLeftFootFrame) ||
           (g_playerRightFootFrame && hitFrame == g_playerRightFootFrame);
}

void FaceEachOther(IDirect3DRMFrame* hitFrame, Actor& attacker, Actor& target) {
    if (attacker.frame && IsAttackerLimb(hitFrame, attacker))
        attacker.frame->SetOrientation(g_sceneFrame, attacker.pos.x - target.pos.x, 0,
                                       attacker.pos.z - target.pos.z, 0, 1, 0);
    if (target.frame)
        target.frame->SetOrientation(g_sceneFrame, target.pos.x - attacker.pos.x, 0,
                                     target.pos.z - attacker.pos.z, 0, 1, 0);
}

// The counter stances of characters 0 and 1 turn a blow into their counter move.
bool TryCounterMove(Actor& player) {
    if (player.action != kActMotion) return false;
    if (g_playerCharacter == kCharTwinSwords && player.motion == 31) {
        player.motion = 28;
        player.animTime = 100.0f;
    } else if (g_playerCharacter == kCharFists && player.motion == 38) {
        player.motion = 25;
        player.animTime = 80.0f;
    } else {
        return false;
    }
    player.invulnTimer = 90;
    PlayWave(8);
    return true;
}

// Character 1 strikes with the element of the aura it holds, whoever the attacker is.
int AuraElement(int element) {
    for (int i = kEffectSlotCount - 1; i >= 0; --i) {
        const EffectSlot& slot = g_effects[i];
        if (slot.state > 0 && slot.kind == 2 && slot.owner == 0) return slot.element;
    }
    return element;
}

void CountCombo(int dealt) {
    g_comboHits = std::min(g_comboHits + 1, 99);
    g_comboDamage = std::min(g_comboDamage + dealt, 999);
}

void SpawnTargetEffect(const Actor& target, int kind, int shape, int count, float speed,
                       float scale, float size, float r, float g, float b, int texture) {
    SpawnEffect(kind, shape, 0, target.frame, count, speed, scale, size, 0, 1, 0, r, g, b, texture,
                0, 0);
}

bool HoldsBindingHand(IDirect3DRMFrame* hitFrame, const Actor& player) {
    return (g_liveRecord.leftSword == kBindingSword && hitFrame == player.hitFrames[1]) ||
           (g_liveRecord.rightSword == kBindingSword && hitFrame == player.hitFrames[0]);
}

bool HoldsDrainHand(IDirect3DRMFrame* hitFrame, const Actor& player) {
    return (g_liveRecord.leftSword == kDrainSword && hitFrame == player.hitFrames[1]) ||
           (g_liveRecord.rightSword == kDrainSword && hitFrame == player.hitFrames[0]);
}

bool IsBleedingKind(int kind) {
    return kind == kEnemyOgre || (kind >= kEnemyBeast && kind <= kEnemyMystery2);
}

// The player's sword skills that do more than damage. True when the target was slain (and
// released).
bool ApplySkillRules(IDirect3DRMFrame* hitFrame, int slot, int damage, int* reaction) {
    Actor& player = g_actors[0];
    Actor& target = g_actors[slot];
    const int left = g_liveRecord.leftSword;
    const int right = g_liveRecord.rightSword;
    const int motion = player.motion;
    const float t = player.animTime;
    if ((left == kDrainSword && motion == 27) || (right == kDrainSword && motion == 24)) {
        const long long healed = static_cast<long long>(player.hp) + damage / 5;
        player.hp = static_cast<int>(std::min<long long>(healed, player.maxHp));
    }
    if ((left == kBindingSword && hitFrame == player.hitFrames[1]) ||
        (right == kBindingSword && hitFrame == player.hitFrames[0] && motion == 16))
        *reaction = motion == 15 || right == kBindingSword ? kReactSquash : kReactStun;
    if (motion == 30 && t >= 237.0f && t <= 238.8f) {
        if (right == kHalvingSword) {
            target.hp /= 2;
            g_comboDamage = target.hp;
        } else if (right == kLastBreathSword) {
            g_comboDamage = target.hp;
            target.hp = 1;
        }
        g_comboDamage = std::min(g_comboDamage, 999);
        for (float size : {10.0f, 8.0f, 6.0f})
            SpawnTargetEffect(target, 3, 1, 1, 0.0005f, 8, size, 0.9f, 0.9f, 1, 10);
    }
    if (motion == 23 && t >= 232.0f && t <= 234.0f && left == kSlayingSword &&
        target.kind < kEnemyHunter2 && std::rand() % 500 < target.resist[3]) {
        PlayWave(20);
        g_comboDamage = std::min(target.hp, 999);
        SpawnLandingDust(target);
        ++g_enemiesDefeated;
        ClearPressQueue(&target);
        target.command = 0;
        ReleaseActor(slot);
        return true;
    }
    return false;
}

void PlayHitSound(IDirect3DRMFrame* hitFrame, int attackerSlot, int reaction) {
    const Actor& player = g_actors[0];
    if (HoldsBindingHand(hitFrame, player))
        PlayWave(18);
    else if (g_playerCharacter == kCharFists && attackerSlot == 0)
        PlayWave(5);
    else if (hitFrame == player.hitFrames[0] &&
             (reaction == kReactStagger || reaction == kReactHeavyHit))
        PlayWave(0);
    else
        PlayWave(1);
}

void SpawnHitEffects(IDirect3DRMFrame* hitFrame, const Actor& attacker, const Actor& target,
                     int element, int reaction, int damage) {
    SpawnTargetEffect(target, 3, 4, 3, 0.025f, 3, 5, 0.9f, 0.9f, 1, 10);
    const bool playerBleeds = target.slot == 0 && IsEnemySlot(attacker.slot) &&
                              IsBleedingKind(attacker.kind) && IsAttackerLimb(hitFrame, attacker);
    const bool enemyBleeds = target.slot != 0 && HoldsDrainHand(hitFrame, g_actors[0]);
    if (playerBleeds || enemyBleeds)
        SpawnTargetEffect(target, 4, 2, 15, 0.025f, 4, 3, 1, 0, 0, 26);
    else if (element >= kElemFire && element <= kElemHoly)
        SpawnTargetEffect(target, 4, 3, 15, 0.025f, 6, 3, 1, 1, 1, 18 + element);
    else if (reaction == kReactHeavyHit)
        SpawnTargetEffect(target, 7, 2, 30, 0.025f, 1, 3, 1, 0.9f, 0.6f, 18);
    else if (reaction >= kReactKnockdown && reaction <= kReactSquash)
        SpawnTargetEffect(target, 6, 2, 30, 0.025f, 1, 3, 1, 0.9f, 0.6f, 18);
    if (damage > 50) SpawnTargetEffect(target, 3, 1, 1, 0.01f, 8, 8, 0.9f, 0.9f, 1, 10);
}

}  // namespace

int ComputeHitDamage(float power, int element, const Actor& target) {
    if (power < static_cast<float>(target.defence + 1))
        power = static_cast<float>(target.defence + 1);
    // The products are formed in extended precision, as the game's arithmetic always did, so a
    // resistance of 100 against power defence + 1 falls just short of one point.
    long double value;
    if (element >= kElemFire && element <= kElemHoly)
        value =
            static_cast<long double>(target.resist[element - 1]) * power * 0.01f - target.defence;
    else
        value = static_cast<long double>(power) - target.defence;
    if (!(value > 0)) return 0;
    if (value >= static_cast<long double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

uint8_t ApplyAttackHit(IDirect3DRMFrame* hitFrame, int attackerSlot, float reach, float power,
                       float knockSpeed, int element, int reaction) {
    if (!hitFrame || attackerSlot < 0 || attackerSlot > 3) return 1;
    Actor& attacker = g_actors[attackerSlot];
    const Actor& player = g_actors[0];
    uint8_t result = 1;
    bool reachWidened = false;
    for (int i = 0; i < 4; ++i) {
        Actor& target = g_actors[i];
        if (!target.active || i == attackerSlot) continue;
        if (IsEnemySlot(attackerSlot) && IsEnemySlot(i)) continue;
        D3DVECTOR p{};
        hitFrame->GetPosition(g_sceneFrame, &p);
        const float dx = p.x - target.pos.x;
        const float dy = p.y - BodyCentreHeight(target);
        const float dz = p.z - target.pos.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!reachWidened && IsEnemySlot(i) && player.action == kActMotion &&
            g_playerCharacter == kCharTwinSwords &&
            ((hitFrame == player.hitFrames[0] && g_liveRecord.rightSword == kLongSword) ||
             (hitFrame == player.hitFrames[1] && g_liveRecord.leftSword == kLongSword))) {
            reach *= 1.5f;
            reachWidened = true;
        }
        if (!(d < target.radius + reach)) continue;
        if (IsOutOfReach(target)) continue;
        FaceEachOther(hitFrame, attacker, target);
        if (i == 0 && TryCounterMove(target)) return 0;
        if (g_playerCharacter == kCharFists) element = AuraElement(element);
        const int damage = ComputeHitDamage(power, element, target);
        const int dealt = std::min(damage, target.hp);
        if (target.action >= kActFlinch && target.action <= kActStunned) {
            if (g_comboHits > 49) return 1;
            CountCombo(dealt);
        } else {
            g_comboHudTimer = 1;
            g_comboHits = 1;
            g_comboDamage = std::min(dealt, 999);
        }
        long long hp = static_cast<long long>(target.hp) - damage;
        if (g_practiceMode == 1) hp = target.maxHp;
        target.hp = static_cast<int>(std::max<long long>(hp, 0));
        if (IsEnemySlot(i) && ApplySkillRules(hitFrame, i, damage, &reaction)) return 0;
        PlayHitSound(hitFrame, attackerSlot, reaction);
        SpawnHitEffects(hitFrame, attacker, target, element, reaction, damage);
        ApplyHitReaction(&target, knockSpeed, reaction);
        result = 0;
    }
    return result;
}

namespace {

void KickView(float field) {
    g_viewField = field;
}

void Juggle(Actor* target) {
    KickView(0.6f);
    target->animTime = 36.5f;
    target->baseHeight = target->pos.y;
    target->fallTime = 0;
    target->riseSpeed = 0.5f;
}

void EnterReaction(Actor* target, int action, float time) {
    target->action = action;
    target->animTime = time;
}

void ApplyLightReaction(Actor* target, int reaction) {
    const int a = target->action;
    if (a == kActKnockdown || a == kActBlowback) {
        KickView(0.7f);
    } else if (a == kActHeavyHit) {
        KickView(0.7f);
        if (target->animTime > 49.0f) {
            const int motion = g_actors[0].motion;
            if (reaction == kReactStagger && motion == 21)
                target->animTime -= 0.1f;
            else if (reaction == kReactKnockdown && motion == 19)
                target->animTime -= 0.5f;
            else
                target->animTime -= 1.2f;
        }
    } else if (a == kActLaunched) {
        Juggle(target);
    } else {
        KickView(0.7f);
        static constexpr struct {
            int action;
            float time;
        } kEntries[] = {{kActFlinch, 30.0f},
                        {kActStagger, 45.0f},
                        {kActKnockdown, 32.0f},
                        {kActHeavyHit, 47.0f}};
        EnterReaction(target, kEntries[reaction].action, kEntries[reaction].time);
    }
}

void ApplyLaunch(Actor* target, float riseSpeed) {
    if (target->action == kActBlowback) {
        KickView(0.7f);
    } else if (target->action == kActLaunched) {
        Juggle(target);
    } else {
        KickView(0.6f);
        EnterReaction(target, kActLaunched, 32.0f);
        target->riseSpeed = riseSpeed;
    }
}

void ApplyStun(Actor* target) {
    const int a = target->action;
    if (a == kActKnockdown || a == kActHeavyHit || a == kActBlowback) {
        KickView(0.7f);
    } else if (a == kActStunned) {
        KickView(0.5f);
        target->stunTimer = 0;
        EnterReaction(target, kActKnockdown, 32.0f);
    } else if (a == kActLaunched) {
        Juggle(target);
    } else {
        KickView(0.5f);
        EnterReaction(target, kActStunned, 6.0f);
        target->stunTimer = 400;
    }
}

int PermittedReaction(const Actor& target, int reaction) {
    if (!target.canBlowBack && reaction == kReactBlowback) reaction = kReactKnockdown;
    if (!target.canLaunch && (reaction == kReactLaunch || reaction == kReactLaunchHigh))
        reaction = kReactKnockdown;
    if (!target.canStun && reaction == kReactStun) reaction = kReactHeavyHit;
    if (!target.canKnockDown) {
        if (reaction == kReactKnockdown)
            reaction = kReactFlinch;
        else if (reaction == kReactHeavyHit)
            reaction = kReactStagger;
    }
    return reaction;
}

}  // namespace

void ApplyHitReaction(Actor* target, float knockSpeed, int reaction) {
    target->knockSpeed = knockSpeed;
    reaction = PermittedReaction(*target, reaction);
    switch (reaction) {
        case kReactFlinch:
        case kReactStagger:
        case kReactKnockdown:
        case kReactHeavyHit:
            ApplyLightReaction(target, reaction);
            break;
        case kReactBlowback:
            KickView(0.3f);
            EnterReaction(target, kActBlowback, 32.0f);
            break;
        case kReactLaunch:
            ApplyLaunch(target, 3.0f);
            break;
        case kReactLaunchHigh:
            ApplyLaunch(target, 3.5f);
            break;
        case kReactStun:
            ApplyStun(target);
            break;
        case kReactSquash:
            target->squashSteps = 0;
            target->action = kActSquashed;
            break;
        default:
            break;
    }
}
