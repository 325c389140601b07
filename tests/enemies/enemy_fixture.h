#pragma once
// Enemies on a fresh field without the game loop: the graphics started on the test host in a game
// folder of the generated data set, the scene root, and the enemy globals back at their start.
#include <gtest/gtest.h>

#include <filesystem>

#include "actors/actor.h"
#include "actors/enemy_ai.h"
#include "actors/enemy_spawning.h"
#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "run/run_state.h"
#include "support/test_env.h"

namespace enemytest {

inline void ResetEnemyGlobals() {
    for (Actor& actor : g_actors)
        actor = {};
    for (int slot = 0; slot < 4; ++slot) {
        g_enemyAiTick[slot] = 0;
        g_enemyAiWasHit[slot] = 0;
        g_enemyAiAction[slot] = 0;
    }
    g_difficulty = 0;
    g_practiceMode = 0;
    g_freeBattle = 0;
}

class EnemyFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        ResetEnemyGlobals();
        if (!std::filesystem::exists(std::filesystem::path(TOLLAN_DATA_DIR) / "obj" / "chr"))
            GTEST_SKIP() << "no generated data at " << TOLLAN_DATA_DIR;
        folder_.LinkGeneratedData();
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        started_ = true;
    }

    void TearDown() override {
        if (!started_) return;
        for (int slot = 0; slot < 4; ++slot)
            ReleaseActor(slot);
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "every Retained Mode object is released";
        ResetEnemyGlobals();
    }

    testenv::GameFolder folder_;
    bool started_ = false;
};

}  // namespace enemytest
