#pragma once
// The running game with one playable character in room 1 and an enemy standing in reach in front
// of it: inputs pressed as the player presses them, step by step, with the motions they start,
// the hits the enemy takes and the reactions it shows recorded on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "actors/hit_resolution.h"
#include "actors/sword_table.h"
#include "d3drm/d3drm.h"
#include "effects/effect_pool.h"
#include "engine/graphics_device.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/room_entry.h"
#include "run/run_state.h"
#include "support/game_driver.h"
#include "support/story_start.h"
#include "win32/win32.h"

namespace movesettest {

using testenv::GameDriver;

constexpr int kX = 'X';
constexpr int kZ = 'Z';

// One press of the player: the keys held together and for how many steps.
struct Press {
    std::vector<BYTE> keys;
    int steps;
};

inline Press Tap(BYTE key) {
    return {{key}, 2};
}
inline Press Hold(BYTE key, int steps) {
    return {{key}, steps};
}
inline Press HoldBoth(int steps) {
    return {{'X', 'Z'}, steps};
}

// A hit the enemy took: the player's motion and time after the step, the damage and the state
// the enemy was put in.
struct EnemyHit {
    int motion;
    float time;
    int damage;
    int action;
};

class MoveSetGame : public ::testing::Test {
protected:
    // Starts the game at the smallest picture and enters room 1 as `character`.
    void Enter(int character) {
        game_ = std::make_unique<GameDriver>(testenv::GameOptions{.screen = 0, .lightmap = 0});
        ASSERT_TRUE(testenv::PlayIntoField(*game_));
        // Room 1's own enemies would join the fight: each test brings its own.
        for (int slot = 1; slot <= 3; ++slot)
            ReleaseActor(slot);
        g_playerCharacter = character;
        CreatePlayerCharacter();
        LoadSkillModels();
        PlacePlayerAtEntrance();
        g_sceneIndex = kSceneField;
        g_gameSubState = kSubFadeIn;
        g_nextTickTime = timeGetTime();
        ASSERT_TRUE(game_->RunUntil([] { return g_gameSubState == kSubPlay; }, 5000,
                                    "the end of the fade-in"));
        game_->RunSteps(5);
        home_ = g_actors[0].pos;
    }

    // Both fighters at rest, the enemy at full health `distance` in front of the player.
    void RestFighters(float distance = 1.2f) {
        ClearEffects();
        Rest(g_actors[0]);
        Rest(g_actors[1]);
        g_actors[1].hp = g_actors[1].maxHp;
        PlaceEnemy(distance);
        Steps(2);
    }

    // The player back where it entered the room: the lunges of one move after another would
    // otherwise carry it across the room and out through an exit.
    void ReturnHome() {
        Actor& player = g_actors[0];
        player.pos = player.prevPos = home_;
        player.frame->SetPosition(g_sceneFrame, home_.x, home_.y, home_.z);
    }

    void TearDown() override {
        if (game_ && !game_->Ended()) {
            EXPECT_EQ(game_->Quit(), 0);
        }
        game_.reset();
    }

    // An enemy in slot 1, `distance` in front of the player and facing it, that can take every
    // reaction and a great many hits.
    void SpawnEnemy(float distance = 1.2f) {
        ReleaseActor(1);
        Actor& enemy = g_actors[1];
        const Actor& player = g_actors[0];
        enemy = {};
        IDirect3DRMFrame2* frame = nullptr;
        ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
        enemy.frame = frame;
        ASSERT_EQ(g_d3drm->CreateAnimationSet(&enemy.animSet), D3DRM_OK);
        ASSERT_EQ(enemy.animSet->Load(const_cast<char*>("obj/chr/zombie"), nullptr, 0, nullptr,
                                      nullptr, frame),
                  D3DRM_OK);
        for (IDirect3DRMFrame*& hitFrame : enemy.hitFrames) {
            IDirect3DRMFrame2* hit = nullptr;
            ASSERT_EQ(g_d3drm->CreateFrame(frame, &hit), D3DRM_OK);
            hit->SetPosition(frame, 0, 1.0f, -0.6f);
            hitFrame = hit;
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
        enemy.groundHeight = player.groundHeight;
        enemy.kind = kEnemyZombie;
        enemy.slot = 1;
        enemy.maxHp = enemy.hp = 100000;
        enemy.radius = 0.8f;
        enemy.speed = 0;  // it stands where it is put: its AI moves it only by its speed
        enemy.attack = 1;
        enemy.defence = 0;
        enemy.gravity = 2.5f;
        for (int32_t& resist : enemy.resist)
            resist = 100;
        enemy.canKnockDown = enemy.canBlowBack = enemy.canLaunch = enemy.canStun = 1;
        enemy.animTime = 1.0f;
        enemy.active = 1;
        PlaceEnemy(distance);
    }

    // The enemy back in front of the player at `distance`, standing.
    static void PlaceEnemy(float distance) {
        Actor& enemy = g_actors[1];
        const Actor& player = g_actors[0];
        enemy.frame->SetPosition(player.frame, 0, 0, -distance);
        enemy.frame->SetOrientation(player.frame, 0, 0, -1, 0, 1, 0);
        enemy.frame->GetPosition(g_sceneFrame, &enemy.pos);
        enemy.prevPos = enemy.pos;
    }

    // The spells and sparks of an earlier move gone: only the stage effects stay.
    static void ClearEffects() {
        for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
    }

    static void Rest(Actor& actor) {
        actor.action = kActIdle;
        actor.animTime = 1.0f;
        actor.invulnTimer = 0;
        actor.stunTimer = 0;
    }

    // One field step, with the motion starts, the enemy's hits and reactions recorded.
    void Step() {
        Actor& player = g_actors[0];
        const Actor& enemy = g_actors[1];
        const int motionBefore = player.action == kActMotion ? player.motion : -1;
        const int hpBefore = enemy.active ? enemy.hp : 0;
        const int actionBefore = enemy.action;
        const float enemyTimeBefore = enemy.animTime;
        if (pinDistance_ > 0 && enemy.active) PlaceEnemy(pinDistance_);
        game_->RunSteps(1);
        if (player.action == kActMotion && player.motion != motionBefore) {
            motions_.push_back(player.motion);
            starts_.push_back(player.animTime);
        }
        if (enemy.active && enemy.hp < hpBefore)
            hits_.push_back({player.motion, player.animTime, hpBefore - enemy.hp, enemy.action});
        const bool reacting = enemy.action >= kActFlinch && enemy.action <= kActSquashed &&
                              enemy.action != kActUseItem && enemy.action != kActMotion;
        if (enemy.active && reacting &&
            (enemy.action != actionBefore || enemy.animTime < enemyTimeBefore))
            reactions_.push_back(
                {player.motion, player.animTime, hpBefore - enemy.hp, enemy.action});
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }

    // Plays the presses: each one as soon as the one before is let go and, for the presses of a
    // chain, once as many motions have started as presses were made before it. Then runs until
    // the player is back at rest. Returns the motions in the order they started.
    std::vector<int> Play(const std::vector<Press>& presses, int limit = 3000) {
        motions_.clear();
        starts_.clear();
        hits_.clear();
        reactions_.clear();
        size_t next = 0;
        for (int step = 0; step < limit; ++step) {
            if (next < presses.size() &&
                (next == 0 || motions_.size() >= next || IsCharge(presses[next]))) {
                const Press& press = presses[next++];
                for (BYTE key : press.keys)
                    game_->Press(key);
                Steps(press.steps);
                for (BYTE key : press.keys)
                    game_->Release(key);
                Step();
                continue;
            }
            Step();
            const Actor& player = g_actors[0];
            if (next >= presses.size() && player.action == kActIdle && player.command == 0 &&
                !motions_.empty())
                break;
        }
        return motions_;
    }

    // Steps until the player is back at rest, at most `limit` steps.
    void RunToRest(int limit = 3000) {
        for (int i = 0; i < limit && g_actors[0].action != kActIdle; ++i)
            Step();
    }

    static bool IsCharge(const Press& press) { return press.steps > 17; }

    std::unique_ptr<GameDriver> game_;
    D3DVECTOR home_{};
    // Above 0: the enemy is put back this far in front of the player before every step.
    float pinDistance_ = 0;
    std::vector<int> motions_;
    std::vector<float> starts_;
    std::vector<EnemyHit> hits_;
    std::vector<EnemyHit> reactions_;
};

inline std::string Describe(const std::vector<int>& motions) {
    return testing::PrintToString(motions);
}

}  // namespace movesettest
