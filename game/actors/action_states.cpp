#include "actors/action_states.h"

#include "actors/cast_flash.h"
#include "actors/enemy_spawning.h"
#include "actors/hit_resolution.h"
#include "actors/motion_dispatch.h"
#include "actors/motion_steps.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"
#include "engine/music.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "field/field_scene.h"
#include "field/item_use.h"
#include "field/room_pickups.h"
#include "run/run_state.h"

int g_downSteps[4] = {};
D3DVECTOR g_squashSavedPos[4] = {};
D3DVECTOR g_squashSavedDir[4] = {};
D3DVECTOR g_squashSavedUp[4] = {};

namespace {

constexpr int kDirectionBits = 0xF;
constexpr int kRevivalCrystal = 4;

// Moves the actor along its own z: positive is backwards, since models face their local -z.
void SlideBack(Actor* actor, float distance) {
    if (actor->frame) actor->frame->SetPosition(actor->frame, 0, 0, distance);
}

void EnsureKnockSpeed(Actor* actor) {
    if (!(actor->knockSpeed > 0.01f)) actor->knockSpeed = 0.05f;
}

bool IsPlayer(const Actor* actor) {
    return actor->slot == 0;
}

void SpawnImpactEffects(const Actor& actor) {
    SpawnEffect(3, 1, actor.slot, actor.frame, 1, 0.025f, 5, 5, 0, 0.01f, 0, 0.9f, 0.9f, 1, 13, 0,
                0);
    SpawnEffect(8, 2, actor.slot, actor.frame, 10, 0.05f, 4, 1, 0, 0.2f, 0, 1, 1, 1, 14, 0, 0);
}

void PlayLandingImpact(const Actor& actor) {
    PlayWave(3);
    SpawnImpactEffects(actor);
}

void GetUp(Actor* actor) {
    SpawnEffect(22, 2, actor->slot, actor->frame, 36, 1.0f / 90.0f, 2, actor->radius, 0,
                actor->radius * 0.5f, 0, 0.8f, 0.8f, 1, 18, 0, 0);
    actor->invulnTimer = 90;
    EndSpecialMotion(actor);
}

void RevivePlayer(Actor* player, int itemSlot) {
    PlayWave(15);
    player->hp = player->maxHp;
    SpawnCastFlash(*player, 15);
    // Six rising sparkles, one above the other, each in its own colour.
    static constexpr float kSparkles[6][4] = {{1.5f, 0.5f, 1, 1},    {1.4f, 1, 0.5f, 1},
                                              {1.3f, 1, 1, 0.5f},    {1.2f, 0.5f, 1, 0.5f},
                                              {1.1f, 0.5f, 0.5f, 1}, {1.0f, 1, 0.5f, 0.5f}};
    for (const auto& s : kSparkles)
        SpawnEffect(8, 2, 0, player->frame, 10, 0.025f, 3, 1.5f, 0, s[0], 0, s[1], s[2], s[3], 18,
                    0, 0);
    g_liveRecord.items[itemSlot] = 0;
}

// The end of a body that lay dead long enough: an enemy is counted and released, the player is
// revived by a crystal from the bag or the field fades out towards game over.
void EndDeath(Actor* actor) {
    ClearPressQueueAndCommand(actor);
    if (!IsPlayer(actor)) {
        ++g_enemiesDefeated;
        ReleaseActor(actor->slot);
        return;
    }
    for (int i = 0; i < 8; ++i) {
        if (g_liveRecord.items[i] == kRevivalCrystal) {
            RevivePlayer(actor, i);
            return;
        }
    }
    HidePickups();
    PlayMusicWithTransition(2, 60000);
    g_gameSubState = kSubFadeOut;
}

void LieDead(Actor* actor) {
    actor->animTime = 40.0f;
    int& steps = g_downSteps[actor->slot & 3];
    ++steps;
    if (steps == 119) SpawnLandingDust(*actor);
    if (steps > 120) {
        steps = 0;
        EndDeath(actor);
    }
}

}  // namespace

// g_downSteps and the squash arrays are indexed by slot; every record's slot is 0-3.
static_assert(sizeof g_downSteps / sizeof g_downSteps[0] == 4);

void ReturnToIdle(Actor* actor) {
    actor->animTime = 1.0f;
    actor->action = kActIdle;
}

void ClearPressQueue(Actor* actor) {
    for (int32_t& press : actor->pressQueue)
        press = 0;
}

void ClearPressQueueAndCommand(Actor* actor) {
    ClearPressQueue(actor);
    actor->command = 0;
}

void SpawnLandingDust(const Actor& actor) {
    const float x = actor.pos.x;
    const float z = actor.pos.z;
    SpawnEffect(3, 1, 0, g_sceneFrame, 1, 0.025f, 5, 5, x, actor.groundHeight + 0.01f, z, 0.9f,
                0.9f, 1, 13, 0, 0);
    SpawnEffect(8, 2, 0, g_sceneFrame, 10, 0.05f, 4, 1, x, actor.groundHeight + 0.2f, z, 1, 1, 1,
                14, 0, 0);
}

bool UpdateActionIdle(Actor* actor) {
    ShowMotionPose(actor);
    actor->animTime += 0.1f;
    if ((actor->input & kDirectionBits) && g_gameSubState != kSubRingMenu &&
        g_gameSubState != kSubPracticeMenu)
        actor->action = kActWalk;
    if (IsPlayer(actor) && g_liveRecord.pendingItem > 0) {
        actor->animTime = 60.0f;
        actor->action = kActUseItem;
    } else if (actor->animTime >= 5.0f) {
        actor->animTime = 1.0f;
    }
    return true;
}

bool UpdateActionWalk(Actor* actor) {
    ShowMotionPose(actor);
    actor->animTime += 0.13f;
    if (IsPlayer(actor)) {
        if (InWindow(actor->animTime, 12.92f, 13.08f)) PlayWave(16);
        if (InWindow(actor->animTime, 15.92f, 16.08f)) PlayWave(17);
        if (!(actor->input & kDirectionBits)) ReturnToIdle(actor);
    }
    // The loop bounds apply also on the step that went back to idle: its rest time shows the
    // walk's first pose once before the idle handler wraps it.
    if (actor->animTime < 10.0f) actor->animTime = 10.0f;
    if (actor->animTime >= 18.0f) actor->animTime = 12.0f;
    return true;
}

bool UpdateActionRun(Actor* actor) {
    ShowMotionPose(actor);
    actor->animTime += 0.15f;
    if (IsPlayer(actor)) {
        if (InWindow(actor->animTime, 22.92f, 23.08f)) PlayWave(16);
        if (InWindow(actor->animTime, 25.92f, 26.08f)) PlayWave(17);
        if (!(actor->input & kDirectionBits)) ReturnToIdle(actor);
    }
    if (actor->animTime >= 28.0f) actor->animTime = 22.0f;
    return true;
}

bool UpdateActionFlinch(Actor* actor) {
    ShowMotionPose(actor);
    EnsureKnockSpeed(actor);
    actor->animTime += actor->knockSpeed;
    if (actor->animTime <= 31.0f) SlideBack(actor, 0.025f);
    if (actor->animTime >= 32.0f) EndSpecialMotion(actor);
    return true;
}

bool UpdateActionStagger(Actor* actor) {
    ShowMotionPose(actor);
    EnsureKnockSpeed(actor);
    actor->animTime += actor->knockSpeed;
    if (actor->animTime >= 47.0f) EndSpecialMotion(actor);
    return true;
}

bool UpdateActionKnockdown(Actor* actor) {
    ShowMotionPose(actor);
    EnsureKnockSpeed(actor);
    const bool dead = actor->hp < 1;
    if (dead)
        actor->animTime += 0.05f;
    else if (actor->animTime <= 38.0f)
        actor->animTime += actor->knockSpeed * 1.5f;
    else
        actor->animTime += 0.08f;
    if (InWindow(actor->animTime, 38.0f, 38.2f)) PlayLandingImpact(*actor);
    if (actor->animTime <= 38.0f)
        SlideBack(actor, (45.0f - actor->animTime) * (dead ? 0.002f : 0.005f));
    if (actor->animTime >= 45.0f) {
        GetUp(actor);
        return true;
    }
    if (actor->hp < 1 && actor->animTime >= 40.0f) LieDead(actor);
    return true;
}

bool UpdateActionHeavyHit(Actor* actor) {
    ShowMotionPose(actor);
    EnsureKnockSpeed(actor);
    actor->animTime += actor->animTime <= 53.0f ? actor->knockSpeed : 0.08f;
    if (InWindow(actor->animTime, 53.0f, 53.2f)) PlayLandingImpact(*actor);
    if (actor->animTime >= 60.0f) GetUp(actor);
    return true;
}

bool UpdateActionBlowback(Actor* actor) {
    ShowMotionPose(actor);
    actor->animTime += actor->knockSpeed * 2.0f;
    if (InWindow(actor->animTime, 38.0f, 38.2f)) PlayLandingImpact(*actor);
    if (actor->animTime <= 40.0f) SlideBack(actor, (40.0f - actor->animTime) * 0.05f);
    if (actor->animTime >= 45.0f) GetUp(actor);
    return true;
}

bool UpdateActionLaunched(Actor* actor) {
    ShowMotionPose(actor);
    if (actor->animTime < 38.1f) {
        actor->animTime += 0.08f;
        if (actor->riseSpeed - actor->fallTime * actor->gravity > 0) {
            SlideBack(actor, 0.02f);
            if (actor->animTime > 36.0f) actor->animTime = 36.0f;
        } else if (actor->pos.y > actor->groundHeight) {
            SlideBack(actor, 0.02f);
            if (actor->animTime > 38.0f) actor->animTime = 38.0f;
        } else if (actor->animTime > 36.0f) {
            actor->animTime = 38.1f;
            PlayLandingImpact(*actor);
        }
    } else {
        actor->animTime += 0.12f;
    }
    if (actor->animTime >= 45.0f) GetUp(actor);
    return true;
}

bool UpdateActionStunned(Actor* actor) {
    ShowMotionPose(actor);
    actor->animTime += 0.05f;
    actor->stunTimer -= 1;
    if (actor->stunTimer < 0) {
        actor->stunTimer = 0;
        EndSpecialMotion(actor);
    }
    if (actor->animTime >= 9.0f) actor->animTime = 6.0f;
    return true;
}

bool UpdateActionUseItem(Actor* actor) {
    ShowMotionPose(actor);
    actor->animTime += 0.05f;
    if (g_playerCharacter == kCharFists && InWindow(actor->animTime, 61.8f, 62.2f))
        actor->animTime -= 0.04f;
    if (InWindow(actor->animTime, 61.0f, 61.2f)) {
        SpawnCastFlash(*actor, 15);
        ApplyItemEffect();
    }
    if (actor->animTime >= 63.0f) ReturnToIdle(actor);
    return true;
}

bool UpdateActionSquashed(Actor* actor) {
    const int slot = actor->slot & 3;
    IDirect3DRMFrame* frame = actor->frame;
    if (!frame) return true;
    if (actor->squashSteps == 0) {
        frame->GetOrientation(g_sceneFrame, &g_squashSavedDir[slot], &g_squashSavedUp[slot]);
        frame->GetPosition(g_sceneFrame, &g_squashSavedPos[slot]);
        frame->AddScale(D3DRMCOMBINE_AFTER, 1.2f, 0.05f, 1.2f);
        SpawnImpactEffects(*actor);
    }
    actor->squashSteps += 1;
    const D3DVECTOR& pos = g_squashSavedPos[slot];
    frame->SetPosition(g_sceneFrame, pos.x, pos.y, pos.z);
    if (actor->squashSteps > 200) {
        SpawnImpactEffects(*actor);
        const D3DVECTOR& dir = g_squashSavedDir[slot];
        const D3DVECTOR& up = g_squashSavedUp[slot];
        frame->SetPosition(g_sceneFrame, pos.x, pos.y, pos.z);
        frame->SetOrientation(g_sceneFrame, dir.x, dir.y, dir.z, up.x, up.y, up.z);
        ReturnToIdle(actor);
        ShowMotionPose(actor);
        ClearPressQueueAndCommand(actor);
    }
    return true;
}

const ActionStateHandler g_actionStateTable[kActionStateCount] = {
    UpdateActionIdle,     UpdateActionWalk,      UpdateActionRun,      UpdateActionFlinch,
    UpdateActionStagger,  UpdateActionKnockdown, UpdateActionHeavyHit, UpdateActionBlowback,
    UpdateActionLaunched, UpdateActionStunned,   UpdateActionUseItem,  UpdateActionMotion,
    UpdateActionSquashed,
};

void RunActionState(Actor* actor) {
    if (actor->action >= 0 && actor->action < kActionStateCount)
        g_actionStateTable[actor->action](actor);
}
