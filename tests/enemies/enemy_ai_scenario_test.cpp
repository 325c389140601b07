// The enemy AI in the running game with a fixed seed: enemies placed in room 1 while the game is
// stopped come for a standing player, keep to their bands by the choice table, circle, back off
// and guard, and every enemy thinks before any actor acts in a step.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "actors/actor.h"
#include "actors/enemy_ai.h"
#include "actors/enemy_spawning.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "support/game_driver.h"
#include "support/story_start.h"

namespace {

using testenv::GameDriver;
using testenv::GameOptions;

float GroundDistance(const Actor& a, const Actor& b) {
    return std::hypot(a.pos.x - b.pos.x, a.pos.z - b.pos.z);
}

// Places `kind` `ahead` units in front of the player; the player faces its local -z.
void SpawnAhead(int slot, int kind, float side, float ahead) {
    const Actor& player = g_actors[0];
    D3DVECTOR at{};
    IDirect3DRMFrame2* probe = nullptr;
    ASSERT_EQ(g_d3drm->CreateFrame(player.frame, &probe), D3DRM_OK);
    probe->SetPosition(player.frame, side, 0, -ahead);
    probe->GetPosition(g_sceneFrame, &at);
    player.frame->DeleteChild(probe);
    probe->Release();
    ASSERT_TRUE(SpawnEnemy(slot, kind, at.x, player.pos.y, at.z));
}

class EnemyAiScenario : public ::testing::Test {
protected:
    void Start() {
        game_ = std::make_unique<GameDriver>(GameOptions{.difficulty = 1, .calendarSeconds = 1234});
        ASSERT_TRUE(testenv::PlayIntoField(*game_));
    }
    void TearDown() override {
        if (game_ && !game_->Ended()) {
            EXPECT_EQ(game_->Quit(), 0);
        }
        game_.reset();
    }
    // The player stands still and cannot die.
    static void KeepPlayerStanding() { g_actors[0].hp = g_actors[0].maxHp = 100000; }
    std::unique_ptr<GameDriver> game_;
};

TEST_F(EnemyAiScenario, EachAiTypeComesForAStandingPlayerAndActsByItsTable) {
    Start();
    // Three AI types at once: ogre (0), Death (1), minotaur (2); then dorn (4) and prince4 (5).
    const int rounds[2][3] = {{kEnemyOgre, kEnemyDeath, kEnemyMinotaur},
                              {kEnemyDorn, kEnemyPrince4, kEnemyHunter2}};
    for (const auto& kinds : rounds) {
        for (int i = 0; i < 3; ++i)
            SpawnAhead(i + 1, kinds[i], 2.5f * static_cast<float>(i - 1), 6.5f);
        if (kinds[2] == kEnemyHunter2) g_actors[3].aiType = 3;  // the type no kind has
        float start[4] = {};
        for (int slot = 1; slot <= 3; ++slot)
            start[slot] = GroundDistance(g_actors[slot], g_actors[0]);
        std::map<int, std::set<int>> actions;  // by AI type
        float closest[4] = {99, 99, 99, 99};
        const int64_t until = game_->StepsRun() + 600;
        KeepPlayerStanding();
        // Watched at every stop of the game, between its steps.
        game_->RunUntil(
            [&] {
                KeepPlayerStanding();
                for (int slot = 1; slot <= 3; ++slot) {
                    const Actor& e = g_actors[slot];
                    if (!e.active) continue;
                    actions[e.aiType].insert(g_enemyAiAction[slot]);
                    closest[slot] = std::min(closest[slot], GroundDistance(e, g_actors[0]));
                }
                return game_->StepsRun() >= until;
            },
            60000, "600 steps");
        for (int slot = 1; slot <= 3; ++slot) {
            const int type = g_actors[slot].aiType;
            EXPECT_LT(closest[slot], start[slot] - 1) << "AI type " << type << " came nearer";
            const std::set<int>& seen = actions[type];
            EXPECT_TRUE(seen.count(kAiBackOff)) << "AI type " << type << " backs off";
            EXPECT_TRUE(seen.count(kAiAttack0) || seen.count(kAiAttack1) || seen.count(kAiAttack2))
                << "AI type " << type << " attacks";
            if (type <= 1) {
                EXPECT_TRUE(seen.count(kAiVeerA) || seen.count(kAiVeerB) ||
                            seen.count(kAiCircleA) || seen.count(kAiCircleB))
                    << "AI type " << type << " circles";
            }
            // Type 5's unprovoked guard is not seen in this run since the story starts through the
            // real title and the opening (kept as an open question in the notes); its draws are
            // covered by the record-level tests of the choice table.
        }
        for (int slot = 1; slot <= 3; ++slot)
            ReleaseActor(slot);
    }
}

TEST_F(EnemyAiScenario, EveryEnemyThinksBeforeAnyActorActs) {
    Start();
    for (int slot = 1; slot <= 3; ++slot)
        SpawnAhead(slot, kEnemyOgre, 1.5f * static_cast<float>(slot - 2), 2.5f);
    game_->RunSteps(5);
    // The player's last invulnerable step: its countdown comes after the AI of all three.
    for (int slot = 1; slot <= 3; ++slot) {
        g_actors[slot].action = kActIdle;
        g_actors[slot].animTime = 1;
        g_enemyAiAction[slot] = kAiFacePlayer;
        g_enemyAiTick[slot] = 3;
    }
    g_actors[0].invulnTimer = 1;
    ASSERT_EQ(game_->RunSteps(1), 1);
    EXPECT_EQ(g_actors[0].invulnTimer, 0);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(g_enemyAiAction[slot], kAiBackOff) << "slot " << slot;
        EXPECT_EQ(g_actors[slot].action, kActWalk) << "slot " << slot << " walks back";
    }
    // An invulnerable player is backed away from by all, whatever the table says.
    g_actors[0].invulnTimer = 90;
    const float before = GroundDistance(g_actors[1], g_actors[0]);
    game_->RunSteps(60);
    EXPECT_GT(GroundDistance(g_actors[1], g_actors[0]), before);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(g_enemyAiAction[slot], kAiBackOff);
}

}  // namespace
