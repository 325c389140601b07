// Character 0 in the running game against an enemy in slot 1, through the real field step: the
// chain played with the X and Z keys, a charge, the hits it lands, and the player's death through
// the knockdown to the fade-out and the game-over scene.
#include <gtest/gtest.h>

#include <vector>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "actors/hit_resolution.h"
#include "actors/sword_table.h"
#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "run/run_state.h"
#include "support/game_driver.h"
#include "support/story_start.h"

namespace {

using testenv::GameDriver;

// Loads enemy kind `model` into slot 1 in front of the player as the room's spawn loads it: its
// animated model under the actors' parent, hit-source frames below it and a radar marker.
void SpawnInFront(const char* model, float distance) {
    Actor& enemy = g_actors[1];
    const Actor& player = g_actors[0];
    // The enemies the room spawned make way: the scenario fights this one alone.
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
    enemy = {};
    IDirect3DRMFrame2* frame = nullptr;
    ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
    enemy.frame = frame;
    ASSERT_EQ(g_d3drm->CreateAnimationSet(&enemy.animSet), D3DRM_OK);
    ASSERT_EQ(enemy.animSet->Load(const_cast<char*>(model), nullptr, 0, nullptr, nullptr, frame),
              D3DRM_OK);
    for (int i = 0; i < 3; ++i) {
        IDirect3DRMFrame2* hit = nullptr;
        ASSERT_EQ(g_d3drm->CreateFrame(frame, &hit), D3DRM_OK);
        hit->SetPosition(frame, 0, 1.0f, -0.6f);
        enemy.hitFrames[i] = hit;
    }
    IDirect3DRMFrame2* marker = nullptr;
    ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &marker), D3DRM_OK);
    enemy.markerFrame = marker;
    IDirect3DRMMeshBuilder2* mesh = nullptr;
    ASSERT_EQ(g_d3drm->CreateMeshBuilder(&mesh), D3DRM_OK);
    ASSERT_EQ(mesh->Load(const_cast<char*>("obj/chr/Icon_enemy"), nullptr, 0, nullptr, nullptr),
              D3DRM_OK);
    enemy.markerMesh = mesh;
    marker->AddVisual(mesh);
    // In front of the player: models face their local -z.
    frame->SetPosition(player.frame, 0, 0, -distance);
    frame->SetOrientation(player.frame, 0, 0, -1, 0, 1, 0);
    frame->GetPosition(g_sceneFrame, &enemy.pos);
    enemy.prevPos = enemy.pos;
    enemy.groundHeight = player.groundHeight;
    enemy.kind = kEnemyZombie;
    enemy.slot = 1;
    enemy.maxHp = enemy.hp = 100000;
    enemy.radius = 0.8f;
    // The enemy stands where it is put: its AI moves it only by its speed.
    enemy.speed = 0;
    enemy.attack = 1;
    enemy.defence = 0;
    enemy.gravity = 2.5f;
    for (int32_t& resist : enemy.resist)
        resist = 100;
    enemy.canKnockDown = enemy.canBlowBack = enemy.canLaunch = enemy.canStun = 1;
    enemy.animTime = 1.0f;
    enemy.active = 1;
}

class FieldScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<GameDriver>();
        ASSERT_TRUE(testenv::PlayIntoField(*game_));
        ASSERT_EQ(g_playerCharacter, kCharTwinSwords);
        game_->RunSteps(30);
    }
    void TearDown() override {
        if (game_ && !game_->Ended()) {
            EXPECT_EQ(game_->Quit(), 0);
        }
        game_.reset();
    }
    // Holds `key` for `steps` steps, then lets it go.
    void Tap(BYTE key, int steps) {
        game_->Press(key);
        game_->RunSteps(steps);
        game_->Release(key);
    }
    std::unique_ptr<GameDriver> game_;
};

TEST_F(FieldScenarioTest, TapsOfXPlayTheLeftChainAndEachSlashHitsOnce) {
    SpawnInFront("obj/chr/zombie", 1.2f);
    std::vector<int> motions;
    int hits = 0;
    int lastMotion = -1;
    int lastHp = g_actors[1].hp;
    const auto watch = [&] {
        const Actor& player = g_actors[0];
        if (player.action == kActMotion && player.motion != lastMotion) {
            motions.push_back(player.motion);
            lastMotion = player.motion;
        }
        if (player.action != kActMotion) lastMotion = -1;
        if (g_actors[1].hp != lastHp) {
            ++hits;
            lastHp = g_actors[1].hp;
        }
        return false;
    };
    // X, then X again as soon as each slash starts: the four slashes of the left chain.
    for (int press = 0; press < 4; ++press) {
        Tap('X', 2);
        const size_t seen = motions.size();
        game_->RunUntil(
            [&] {
                watch();
                return motions.size() > seen;
            },
            5000, "the next slash");
    }
    game_->RunUntil(
        [&] {
            watch();
            return g_actors[0].action == kActIdle;
        },
        10000, "the rest");
    EXPECT_EQ(motions, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(hits, 4) << "each of the four slashes hit the enemy once";
    const SwordRecord& left = g_swordTable[g_liveRecord.leftSword];
    int damage = 0;
    for (float factor : {1.0f, 0.8f, 1.2f, 1.5f})
        damage += ComputeHitDamage(left.powerA * factor, left.element, g_actors[1]);
    EXPECT_EQ(g_actors[1].hp, 100000 - damage);
    EXPECT_GE(g_comboHits, 1);
}

TEST_F(FieldScenarioTest, ALatePressEndsTheChain) {
    SpawnInFront("obj/chr/zombie", 1.2f);
    Tap('Z', 2);
    ASSERT_TRUE(game_->RunUntil(
        [] { return g_actors[0].action == kActMotion && g_actors[0].animTime > 86; }, 5000,
        "the right strike past its chain time"));
    Tap('Z', 2);
    std::vector<int> motions{g_actors[0].motion};
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            const Actor& player = g_actors[0];
            if (player.action == kActMotion && player.motion != motions.back())
                motions.push_back(player.motion);
            return player.action == kActIdle;
        },
        5000, "the end of the strike"));
    EXPECT_EQ(motions, (std::vector<int>{0}));
    game_->RunSteps(10);
    EXPECT_EQ(g_actors[0].action, kActIdle) << "the late press was dropped with the strike";
}

TEST_F(FieldScenarioTest, AHoldOfTwentyStepsChargesInsteadOfSlashing) {
    SpawnInFront("obj/chr/zombie", 1.2f);
    game_->Press('X');
    game_->RunSteps(25);
    game_->Release('X');
    int started = -1;
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            if (g_actors[0].action == kActMotion) started = g_actors[0].motion;
            return started >= 0;
        },
        2000, "the charged move"));
    EXPECT_EQ(started, 12) << "command 1: the rising slash, not the first slash";
}

TEST_F(FieldScenarioTest, ThePlayersDeathLeadsThroughTheKnockdownToGameOver) {
    g_liveRecord.items[0] = 1;  // the save stone, no crystal
    for (int i = 1; i < 8; ++i)
        g_liveRecord.items[i] = 0;
    g_actors[0].hp = 0;
    bool knockedDown = false;
    bool lay = false;
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            const Actor& player = g_actors[0];
            knockedDown = knockedDown || player.action == kActKnockdown;
            lay = lay || (player.action == kActKnockdown && player.animTime == 40.0f);
            return g_gameSubState == kSubFadeOut;
        },
        20000, "the fade-out"));
    EXPECT_TRUE(knockedDown);
    EXPECT_TRUE(lay);
    ASSERT_TRUE(game_->RunUntil([] { return g_sceneIndex == kSceneGameOver; }, 20000,
                                "the game-over scene"));
    EXPECT_EQ(g_actors[0].hp, 0);
}

}  // namespace
