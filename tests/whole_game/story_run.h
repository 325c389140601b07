#pragma once
// A whole story played through the real program: the clock sped up where nothing is looked at,
// the player brought to the next story room through the room entry, the fights fought with the
// character's own presses, and every cut-scene the game starts on the way written down in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/character_select.h"
#include "scenes/event_scene.h"
#include "scenes/title_scene.h"
#include "support/game_driver.h"
#include "win32/win32.h"
#include "world/world_play.h"

namespace storyrun {

using testenv::GameDriver;

// Extra game time every Sleep of the game adds while the clock runs fast: in the field and the
// events one call then runs about 30 steps and draws once; in a fight every turn runs eight
// steps, still shorter than a charge, so a press taken on one turn stays a tap. The picture
// scenes keep their own pace, 17 or 34 ms a frame: a Sleep then brings one frame's time at once
// instead of a thousand reads of the clock per millisecond.
constexpr uint32_t kFastMs = 500;
constexpr uint32_t kFightMs = 132;
constexpr uint32_t kPictureMs = 16;

// Sets how much faster than its own pace the clock runs. Made once per driver, after it has
// started.
class Clock {
public:
    explicit Clock(GameDriver& game) {
        game.Host().EverySleep([this](host::TestHost& host) {
            const uint32_t extraMs = ownPaceInPlay_ && world::InPlay() ? 0 : extraMs_;
            if (extraMs > 0) host.Advance(extraMs);
            return true;
        });
    }
    void Pace(uint32_t extraMs) { extraMs_ = extraMs; }
    // Play in the field at the game's own pace from now on, whatever Pace says: every field
    // call then runs at most one step and draws the frame the player would see.
    void KeepOwnPaceInPlay() { ownPaceInPlay_ = true; }

private:
    uint32_t extraMs_ = 0;
    bool ownPaceInPlay_ = false;
};

// One attack of a move set: the keys pressed one after another, each held `steps` steps.
struct Attack {
    std::vector<BYTE> keys;
    int steps;
};

// Attacks of each playable character, taken in turn: two chains and a charged move.
inline const std::vector<Attack>& AttacksOf(int character) {
    static const std::vector<Attack> kChar0 = {
        {{'X', 'X', 'X', 'X'}, 2}, {{'Z', 'Z', 'X'}, 2}, {{'Z'}, 25}};
    static const std::vector<Attack> kChar1 = {
        {{'Z', 'Z', 'Z', 'Z', 'Z'}, 2}, {{'X', 'X', 'X', 'X'}, 2}, {{'X'}, 25}};
    return character == 1 ? kChar1 : kChar0;
}

// The nearest standing enemy's slot, or 0.
inline int NearestEnemy() {
    int nearest = 0;
    float best = 1e30f;
    const D3DVECTOR& p = g_actors[0].pos;
    for (int slot = 1; slot <= 3; ++slot) {
        const Actor& enemy = g_actors[slot];
        if (!enemy.active || enemy.hp <= 0 || !enemy.frame) continue;
        const float dx = enemy.pos.x - p.x, dz = enemy.pos.z - p.z;
        const float d = dx * dx + dz * dz;
        if (d < best) best = d, nearest = slot;
    }
    return nearest;
}

// Where the enemy in `slot` stands seen by the player: its bearing in degrees (0 straight ahead,
// positive to the player's right; the model faces its local -z) and its distance.
struct Bearing {
    float degrees;
    float distance;
};

constexpr float kDegreesPerRadian = 57.29578f;

inline Bearing BearingOf(int slot) {
    D3DVECTOR local = {};
    g_actors[slot].frame->GetPosition(g_actors[0].frame, &local);
    return {std::atan2(-local.x, -local.z) * kDegreesPerRadian,
            std::sqrt(local.x * local.x + local.z * local.z)};
}

// The way to the enemy in `slot` as the screen shows it: degrees from straight into the screen
// (the camera's view of the player), positive to the right.
inline float ScreenBearingOf(int slot) {
    D3DVECTOR camera = {};
    g_cameraFrame->GetPosition(g_sceneFrame, &camera);
    const D3DVECTOR& p = g_actors[0].pos;
    const D3DVECTOR& e = g_actors[slot].pos;
    const float fx = p.x - camera.x, fz = p.z - camera.z;
    const float tx = e.x - p.x, tz = e.z - p.z;
    // With y up, the right of the way (fx, fz) is (fz, -fx).
    return std::atan2(tx * fz - tz * fx, tx * fx + tz * fz) * kDegreesPerRadian;
}

// The direction keys that walk the player the screen's way `degrees`, in eighths of a turn.
inline std::vector<BYTE> KeysToward(float degrees) {
    static const std::vector<BYTE> kEighths[] = {
        {VK_UP},   {VK_UP, VK_RIGHT},  {VK_RIGHT}, {VK_DOWN, VK_RIGHT},
        {VK_DOWN}, {VK_DOWN, VK_LEFT}, {VK_LEFT},  {VK_UP, VK_LEFT},
    };
    const int eighth = static_cast<int>(std::lround(degrees / 45.0f) + 8) % 8;
    return kEighths[eighth];
}

class Fighter {
public:
    Fighter(GameDriver& game, int character) : game_(game), attacks_(AttacksOf(character)) {}

    // Fights until no enemy stands in the room, at most `limitSteps` steps; the player's hit
    // points are topped up before every step. False (and a failure) when an enemy still stands.
    bool FightRoom(const std::string& where, int limitSteps = 100000) {
        const int64_t start = game_.StepsRun();
        while (NearestEnemy() != 0) {
            if (game_.StepsRun() - start > limitSteps || game_.Ended() ||
                g_sceneIndex != kSceneField) {
                ReleaseDirections();
                ADD_FAILURE() << where << ": the enemies still stand after "
                              << game_.StepsRun() - start << " steps (boss hp " << g_actors[1].hp
                              << " of " << g_actors[1].maxHp << ", scene " << g_sceneIndex << ")";
                return false;
            }
            if (g_gameSubState != kSubPlay) {
                Step();
                continue;
            }
            const int target = NearestEnemy();
            const Bearing b = BearingOf(target);
            if (std::fabs(b.degrees) < 25.0f && b.distance < 2.6f) {
                ReleaseDirections();
                AttackOnce();
            } else {
                Steer(target);
                Step();
            }
        }
        ReleaseDirections();
        return true;
    }

    // Enemies felled whose bodies the field released.
    int Released() const { return released_; }

private:
    // At least `steps` steps with the player kept alive. An enemy whose body lay dead until the
    // field released it is counted; a last enemy whose fall starts an event is released by the
    // event instead.
    void Step(int steps = 1) {
        Actor& player = g_actors[0];
        player.hp = player.maxHp;
        game_.RunSteps(steps);
        for (int slot = 1; slot <= 3; ++slot) {
            const Actor& enemy = g_actors[slot];
            if (g_sceneIndex != kSceneField) {
                dead_[slot] = false;
            } else if (enemy.active && enemy.hp <= 0) {
                dead_[slot] = true;
            } else if (!enemy.active && dead_[slot]) {
                dead_[slot] = false;
                released_ += 1;
            }
        }
    }

    void Hold(const std::vector<BYTE>& keys) {
        for (BYTE key : held_)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) game_.Release(key);
        for (BYTE key : keys)
            if (std::find(held_.begin(), held_.end(), key) == held_.end()) game_.Press(key);
        held_ = keys;
    }
    void ReleaseDirections() { Hold({}); }

    // The direction keys are the screen's: the player walks the way they point.
    void Steer(int target) { Hold(KeysToward(ScreenBearingOf(target))); }

    // The next attack of the move set: each press once the motion of the one before has started,
    // then steps until the player is back at rest.
    void AttackOnce() {
        const Attack& attack = attacks_[next_++ % attacks_.size()];
        for (BYTE key : attack.keys) {
            const int motionBefore = g_actors[0].action == kActMotion ? g_actors[0].motion : -1;
            game_.Press(key);
            Step(attack.steps);
            game_.Release(key);
            const int64_t released = game_.StepsRun();
            while (game_.StepsRun() - released < 30 && NearestEnemy() != 0) {
                Step();
                const Actor& player = g_actors[0];
                if (player.action == kActMotion && player.motion != motionBefore) break;
            }
        }
        const int64_t pressed = game_.StepsRun();
        while (game_.StepsRun() - pressed < 300 && g_actors[0].action != kActIdle)
            Step();
    }

    GameDriver& game_;
    const std::vector<Attack>& attacks_;
    size_t next_ = 0;
    std::vector<BYTE> held_;
    bool dead_[4] = {};
    int released_ = 0;
};

// Brings the player into the room of `cell` the way leaving over an edge does: the room left
// counts the visit, the field fades out and the room entry runs (with the room's first event,
// if it has one).
inline void TravelTo(int cell) {
    const int left = RoomOfCell(g_currentCell);
    if (left >= 0 && left < kRoomCount)
        g_roomRecords[left].visits = std::min(g_roomRecords[left].visits + 1, kMaxVisits);
    g_previousCell = g_currentCell;
    g_currentCell = cell;
    g_gameSubState = kSubFadeOut;
}

// Game time any one wait of a story run may take.
constexpr uint32_t kLimitMs = 600000;

inline bool InPlayOrOver() {
    return world::InPlay() || g_sceneIndex == kSceneEnding || g_sceneIndex == kSceneGameOver;
}

// The title's logos at their frame count, then the story chosen in the menu.
inline void StartStoryFromTitle(GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 1; }, kLimitMs, "the logos"));
    const int logoFrame = game.Host().PresentCount();
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 2; }, kLimitMs, "the title menu"));
    EXPECT_EQ(game.Host().PresentCount() - logoFrame, 408) << "both logos, then the title";
    const int menuFrame = game.Host().PresentCount();
    ASSERT_TRUE(game.RunUntil([&] { return game.Host().PresentCount() >= menuFrame + 2; }, kLimitMs,
                              "the menu shown"));
    game.Press('X');
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 3; }, kLimitMs, "the story chosen"));
    game.Release('X');
    EXPECT_EQ(g_practiceMode, 0);
}

// The select once it takes input, the character chosen with its direction and confirmed.
inline void ChooseCharacter(GameDriver& game, int character) {
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneSelect && g_selectStep == 1; },
                              kLimitMs, "the character select"));
    const int shown = game.Host().PresentCount();
    ASSERT_TRUE(game.RunUntil([&] { return game.Host().PresentCount() >= shown + 52; }, kLimitMs,
                              "the first character revealed"));
    const BYTE direction = character == 1 ? VK_RIGHT : VK_LEFT;
    game.Press(direction);
    ASSERT_TRUE(game.RunUntil([&] { return g_playerCharacter == character; }, kLimitMs,
                              "character " + std::to_string(character)));
    game.Release(direction);
    const int chosen = game.Host().PresentCount();
    ASSERT_TRUE(game.RunUntil([&] { return game.Host().PresentCount() >= chosen + 20; }, kLimitMs,
                              "the cross-fade"));
    game.Press('Z');
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneField; }, kLimitMs, "the field"));
    game.Release('Z');
    EXPECT_EQ(g_playerCharacter, character);
}

// The story rooms in the order the story visits them, and whether a fight follows their first
// event.
struct StoryRoom {
    int room;
    bool fight;
};
// The second area's boss room is the one the character's passages lead to: room 50 for
// character 0, room 52 for character 1 (room 51 for the other two).
constexpr int kSecondAreaBoss[] = {50, 52, 51, 51};

inline std::vector<StoryRoom> RouteOf(int character) {
    return {{24, false}, {12, true}, {47, true},  {36, true},
            {45, true},  {8, true},  {33, false}, {kSecondAreaBoss[character], true},
            {78, true}};
}

// Every story room in order: its events run, its bosses fought until the story goes on.
inline void PlayRoute(GameDriver& game, Clock& clock, Fighter& fighter, int character) {
    for (const StoryRoom& stop : RouteOf(character)) {
        SCOPED_TRACE("room " + std::to_string(stop.room));
        TravelTo(world::CellOf(stop.room));
        for (;;) {
            ASSERT_TRUE(game.RunUntil(InPlayOrOver, kLimitMs, "play after the events"));
            if (g_sceneIndex != kSceneField) return;
            // A beaten boss of the second area leaves for the event of room 58.
            if (!stop.fight || NearestEnemy() == 0 || RoomOfCell(g_currentCell) != stop.room) break;
            clock.Pace(kFightMs);
            const bool fallen = fighter.FightRoom("room " + std::to_string(stop.room));
            clock.Pace(kFastMs);
            ASSERT_TRUE(fallen);
        }
        if (stop.room != 78) {
            EXPECT_EQ(g_roomRecords[stop.room].eventDone, stop.fight ? 2 : 1);
        }
    }
}

}  // namespace storyrun
