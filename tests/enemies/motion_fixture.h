#pragma once
// Enemy motions played on records: the textures the effects draw with, a player record with a
// bare frame, and a step that plays the enemy's motion, the effects and the scene root's move.
#include <gtest/gtest.h>

#include "actors/action_states.h"
#include "actors/enemy_motions.h"
#include "effects/effect_pool.h"
#include "enemy_fixture.h"
#include "engine/resource_lists.h"
#include "run/run_state.h"
#include "scenes/new_game.h"

namespace enemytest {

constexpr float kMotionStarts[3] = {80, 90, 100};

class MotionTest : public EnemyFieldTest {
protected:
    void SetUp() override {
        EnemyFieldTest::SetUp();
        if (!started_) return;
        ASSERT_TRUE(LoadTextures());
        IDirect3DRMFrame2* frame = nullptr;
        ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
        g_actors[0].frame = frame;
        g_liveRecord = {};
    }
    void TearDown() override {
        if (started_) {
            ClearEffects();
            ReleaseGameResources();
        }
        g_liveRecord = {};
        EnemyFieldTest::TearDown();
    }

    static void ClearEffects() {
        for (int slot = 0; slot < kEffectSlotCount; ++slot)
            if (g_effects[slot].frame) ReleaseEffect(slot);
    }

    // A player that can take many hits, standing at (0, 0, z) facing +z.
    static void ResetPlayer(float z) {
        Actor& p = g_actors[0];
        p.slot = 0;
        p.active = 1;
        p.action = kActIdle;
        p.animTime = 1;
        p.maxHp = p.hp = 100000;
        p.radius = 0.4f;
        p.attack = p.defence = 2;
        for (int32_t& r : p.resist)
            r = 100;
        p.canKnockDown = p.canBlowBack = p.canLaunch = p.canStun = 1;
        p.invulnTimer = 0;
        p.gravity = 2.5f;
        p.frame->SetPosition(g_sceneFrame, 0, 0, z);
        p.frame->SetOrientation(g_sceneFrame, 0, 0, -1, 0, 1, 0);
        p.pos = p.prevPos = {0, 0, z};
    }

    static void Sync() {
        for (Actor& a : g_actors)
            if (a.active) a.frame->GetPosition(g_sceneFrame, &a.pos);
    }

    struct Outcome {
        bool hit = false;
        float timeAtHit = 0;  // the enemy's time in the step of the first hit
        bool inMotionAtHit = false;
        int steps = 0;
    };

    // Kind `kind` at the origin facing -z plays motion `motion` against a player at (0, 0, z);
    // the effects it leaves run on until they are gone.
    static Outcome Play(int kind, int motion, float playerZ) {
        ClearEffects();
        EXPECT_TRUE(SpawnEnemy(1, kind, 0, 0, 0));
        ResetPlayer(playerZ);
        Actor& enemy = g_actors[1];
        enemy.hitLatch = enemy.effectLatch = 0;
        StartMotion(&enemy, motion, kMotionStarts[motion]);
        Outcome out;
        for (int step = 0; step < 900; ++step) {
            const bool moving = enemy.active && enemy.action == kActMotion;
            if (moving) RunActionState(&enemy);
            UpdateEffects();
            if (!out.hit && g_actors[0].hp < g_actors[0].maxHp) {
                out.hit = true;
                out.timeAtHit = enemy.animTime;
                out.inMotionAtHit = moving;
            }
            Sync();
            g_sceneFrame->Move(1.0f);
            ++out.steps;
            if (out.hit || (!moving && !AnyEnemyEffect())) break;
        }
        return out;
    }

    static bool AnyEnemyEffect() {
        for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
            if (g_effects[slot].frame && g_effects[slot].owner == 1) return true;
        return false;
    }
};

}  // namespace enemytest
