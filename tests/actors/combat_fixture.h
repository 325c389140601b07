#pragma once
// Actor records on a fresh field: the graphics started on the test host, models of the generated
// data set loaded into actor slots, and a step that runs attack input and the action states as
// the field step orders them.
#include <gtest/gtest.h>

#include <filesystem>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/combo_files.h"
#include "actors/enemy_spawning.h"
#include "actors/hit_resolution.h"
#include "actors/move_set_char0.h"
#include "actors/special_moves.h"
#include "actors/sword_table.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "field/field_scene.h"
#include "run/run_state.h"
#include "support/test_env.h"

namespace combattest {

// Every global the combat code reads or writes, back at its start value.
inline void ResetCombatGlobals() {
    for (Actor& actor : g_actors)
        actor = {};
    for (int slot = 0; slot < 4; ++slot)
        g_actors[slot].slot = slot;
    g_comboHits = 0;
    g_comboDamage = 0;
    g_comboHudTimer = 0;
    g_enemiesDefeated = 0;
    g_holdCounterX = 0;
    g_holdCounterZ = 0;
    for (int& latch : g_comboChainLatch)
        latch = 0;
    for (int& steps : g_downSteps)
        steps = 0;
    g_skillStage = 0;
    g_comboPlayState = 0;
    g_playerCharacter = 0;
    g_practiceMode = 0;
    g_difficulty = 0;
    g_gameSubState = kSubPlay;
    g_viewField = 0;
    g_liveRecord = {};
    for (SwordRecord& sword : g_swordTable)
        sword = {};
}

// A record that can be hit: the reset values of the start-up with every reaction allowed.
inline void MakeFighter(Actor& actor, int slot) {
    actor.slot = slot;
    actor.active = 1;
    actor.maxHp = actor.hp = 100;
    actor.radius = 0.8f;
    actor.attack = actor.defence = 1;
    for (int32_t& resist : actor.resist)
        resist = 100;
    actor.gravity = 2.5f;
    actor.canKnockDown = actor.canBlowBack = actor.canLaunch = actor.canStun = 1;
    actor.animTime = 1.0f;
}

// Records without Retained Mode objects: handlers that only count and compare.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        ResetCombatGlobals();
    }
    void TearDown() override { ResetCombatGlobals(); }
};

// The graphics, the scene root and models loaded from the generated data set.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        ResetCombatGlobals();
        const std::filesystem::path data(TOLLAN_DATA_DIR);
        if (!std::filesystem::exists(data / "obj" / "chr" / "KDA"))
            GTEST_SKIP() << "no generated data at " << TOLLAN_DATA_DIR;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(data);
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        started_ = true;
    }

    void TearDown() override {
        if (!started_) return;
        for (int slot = 0; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        for (int slot = 0; slot < 4; ++slot)
            ReleaseActor(slot);
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "every Retained Mode object is released";
        std::filesystem::current_path(previous_);
        ResetCombatGlobals();
    }

    // Loads `model` into slot `slot` at (x, 0, z) facing -z, with three hit-source frames: the
    // right and the left blade ahead of the body and one at its centre.
    Actor& Spawn(int slot, const char* model, float x, float z) {
        Actor& actor = g_actors[slot];
        MakeFighter(actor, slot);
        IDirect3DRMFrame2* frame = nullptr;
        EXPECT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
        actor.frame = frame;
        EXPECT_EQ(g_d3drm->CreateAnimationSet(&actor.animSet), D3DRM_OK);
        EXPECT_EQ(actor.animSet->Load(const_cast<char*>(model), nullptr, 0, nullptr, nullptr,
                                      actor.frame),
                  D3DRM_OK);
        const D3DVECTOR offsets[3] = {{0.3f, 1.0f, -0.7f}, {-0.3f, 1.0f, -0.7f}, {0, 1.0f, 0}};
        for (int i = 0; i < 3; ++i) {
            IDirect3DRMFrame2* hit = nullptr;
            EXPECT_EQ(g_d3drm->CreateFrame(actor.frame, &hit), D3DRM_OK);
            hit->SetPosition(actor.frame, offsets[i].x, offsets[i].y, offsets[i].z);
            actor.hitFrames[i] = hit;
        }
        Place(actor, x, z);
        return actor;
    }

    static void Place(Actor& actor, float x, float z) {
        actor.frame->SetPosition(g_sceneFrame, x, 0, z);
        actor.frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
        actor.pos = actor.prevPos = {x, 0, z};
    }

    static void SyncPositions() {
        for (Actor& actor : g_actors) {
            if (!actor.active) continue;
            actor.prevPos = actor.pos;
            actor.frame->GetPosition(g_sceneFrame, &actor.pos);
        }
    }

    // One step with the player's buttons `input`: the poll's history shift, attack input, every
    // active actor's state with its invulnerability countdown, the position sync and the scene
    // root's move.
    static void Step(int input) {
        Actor& player = g_actors[0];
        for (int i = 3; i > 0; --i)
            player.inputHistory[i] = player.inputHistory[i - 1];
        player.inputHistory[0] = player.input;
        player.input = input;
        UpdateAttackInput(&player);
        for (Actor& actor : g_actors) {
            if (!actor.active) continue;
            RunActionState(&actor);
            if (actor.active && actor.invulnTimer > 0) --actor.invulnTimer;
        }
        SyncPositions();
        g_sceneFrame->Move(1.0f);
    }

    std::filesystem::path previous_;
    bool started_ = false;
};

}  // namespace combattest
