// Every strike of every move set lands: each motion of the four characters and of the 24 enemy
// kinds that tests hits is played through the game's own handlers against a body of the regular
// size standing still in front of it, at every distance from touching to the motion's reach, and
// each of its hit windows must land at some distance. The motions that strike nothing themselves
// are listed with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "actors/motion_dispatch.h"
#include "actors/special_moves.h"
#include "actors/sword_table.h"
#include "engine/scene_functions.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/ring_menu.h"
#include "scenes/character_select.h"
#include "scenes/save_files.h"
#include "strike_check.h"
#include "support/game_driver.h"
#include "support/story_start.h"

namespace strikecheck {
namespace {

using testenv::GameDriver;

constexpr int kPlayerSlot = 0;
constexpr int kEnemySlot = 1;

struct ChainStart {
    int motion;
    float start;
};

// The basic motions as the combo machines start them.
const std::vector<ChainStart> kChains[4] = {
    {{0, 80},
     {1, 91},
     {2, 80},
     {3, 100},
     {4, 103},
     {5, 106},
     {6, 109},
     {7, 130},
     {8, 140},
     {9, 144}},
    {{0, 80},
     {1, 83},
     {2, 85},
     {3, 88},
     {4, 91},
     {5, 110},
     {6, 113},
     {7, 117},
     {8, 121},
     {9, 140},
     {10, 146}},
    {{0, 80}, {1, 87}, {2, 100}, {3, 108}},
    {{0, 80}, {1, 86}, {2, 88}, {3, 90}, {4, 130}, {5, 137}, {6, 146}},
};

void (*const kStarters[4])(Actor*) = {StartSpecialMoveChar0, StartSpecialMoveChar1,
                                      StartSpecialMoveChar2, StartSpecialMoveChar3};

// A motion that strikes nothing itself, and why. Sword -1: with every sword.
struct NoHitOfItsOwn {
    int who;  // 0-3 the characters, 10 + kind the enemies
    int motion;
    int sword;
    const char* reason;
};

constexpr int kEnemyWho = 10;

const NoHitOfItsOwn kNoHitOfItsOwn[] = {
    {0, 14, -1, "the right sword's volley: its hits are its shots"},
    {0, 25, -1, "a cast: its hit is its spell"},
    {0, 26, -1, "a channelled cast: its hits are its spells"},
    {0, 15, 3, "sword 3's skill: its hit is its shot"},
    {0, 15, 4, "sword 4's skill: its hit is its ice shard"},
    {0, 15, 9, "sword 9's skill: its hit is its thunder line"},
    {0, 15, 10, "sword 10's skill: its hit is its blast"},
    {0, 31, -1, "the counter stance: it strikes through the counter it turns into"},
    {1, 10, -1, "the dash-in: it carries into the last punch"},
    {1, 21, -1, "a cast: its hits are its spells"},
    {1, 22, -1, "the elemental power-up: it strikes nothing"},
    {1, 30, -1, "the two bombs: their hits are theirs"},
    {1, 32, -1, "the line of bombs: their hits are theirs"},
    {1, 34, -1, "the ring of ice crystals: their hits are theirs"},
    {1, 35, -1, "the ice barrage: its hits are its crystals'"},
    {1, 37, -1, "the aimed holy shots: their hits are theirs"},
    {1, 38, -1, "the counter stance: it strikes through the counter it turns into"},
    {2, 10, -1, "the cast: its hits are its bolts"},
    {3, 13, -1, "the cast: its hit is its whirlwind"},
    {kEnemyWho + kEnemyZombie, 1, -1, "the breath: its hit is its shot"},
    {kEnemyWho + kEnemyVice2, 2, -1, "the holy shot: its hit is the shot"},
    {kEnemyWho + kEnemyDark2, 2, -1, "the fire shot: its hit is the shot"},
    {kEnemyWho + kEnemyMystery2, 1, -1, "the fire shot: its hit is the shot"},
    {kEnemyWho + kEnemyHoly, 2, -1, "the arcing shots: their hit is the highest shot"},
    {kEnemyWho + kEnemySatan, 0, -1, "the three blasts: their hits are theirs"},
    {kEnemyWho + kEnemySatan, 1, -1, "the holy arcs: their hits are theirs"},
    {kEnemyWho + kEnemySatan, 2, -1, "the ice spikes: their hits are theirs"},
    {kEnemyWho + kEnemyBaska, 0, -1, "the bolt groups: their hits are theirs"},
    {kEnemyWho + kEnemyBaska, 2, -1, "the line of bolts: their hits are theirs"},
    {kEnemyWho + kEnemyDorn, 1, -1, "the shot: its hit is the shot"},
    {kEnemyWho + kEnemyPrince, 0, -1, "a spell of three: its hits are the spell's"},
    {kEnemyWho + kEnemyPrince, 1, -1, "a spell of three: its hits are the spell's"},
    {kEnemyWho + kEnemyPrince, 2, -1, "a spell of three: its hits are the spell's"},
    {kEnemyWho + kEnemyPrince3, 2, -1, "the five shots: their hits are theirs"},
};

const NoHitOfItsOwn* FindNoHit(int who, int motion, int sword) {
    for (const NoHitOfItsOwn& entry : kNoHitOfItsOwn)
        if (entry.who == who && entry.motion == motion &&
            (entry.sword == -1 || entry.sword == sword))
            return &entry;
    return nullptr;
}

// TOLLAN_STRIKE_REPORT=1 prints every window with the distances at which it lands.
bool FullReport() {
    const char* report = std::getenv("TOLLAN_STRIKE_REPORT");
    return report && report[0] == '1';
}

// Plays `strike` and reports what fails by its name: a window that never lands, a motion whose
// handler tests no hit without being listed as striking nothing itself, or a listed one that
// tests hits after all.
void CheckAndReport(const StrikeCase& strike, const NoHitOfItsOwn* listed) {
    const StrikeOutcome outcome = CheckStrike(strike, FullReport());
    if (FullReport()) std::printf("%s", DescribeWindows(strike, outcome).c_str());
    if (outcome.windows.empty()) {
        if (!listed)
            ADD_FAILURE() << strike.name
                          << ": tests no hit, and is not listed as striking nothing itself";
        return;
    }
    if (listed) {
        ADD_FAILURE() << strike.name << ": listed as striking nothing itself (" << listed->reason
                      << "), but tests hits in " << outcome.windows.size() << " windows";
        return;
    }
    const std::string misses = DescribeMisses(strike, outcome);
    if (!misses.empty()) ADD_FAILURE() << misses;
}

struct Checked {
    StrikeCase strike;
    int who;
    // Character 0: the sword the case is told apart by (the skill's sword, the left sword of the
    // other motions); -1 for the others.
    int sword;
};

class StrikeCheck : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<GameDriver>(testenv::GameOptions{.screen = 0, .lightmap = 0});
        ASSERT_TRUE(testenv::PlayIntoField(*game_));
        for (int slot = 1; slot <= 3; ++slot)
            ReleaseActor(slot);
    }

    void TearDown() override {
        for (int slot = 1; slot <= 3; ++slot)
            ReleaseActor(slot);
        if (game_ && !game_->Ended()) {
            EXPECT_EQ(game_->Quit(), 0);
        }
        game_.reset();
    }

    // The player as `character`, and a regular enemy to strike at.
    void BecomeCharacter(int character) {
        g_playerCharacter = character;
        ASSERT_TRUE(CreatePlayerCharacter());
        ASSERT_TRUE(LoadSkillModels());
        ASSERT_TRUE(SpawnEnemy(kEnemySlot, kEnemyZombie, 0, 0, 0));
        Actor& enemy = g_actors[kEnemySlot];
        ASSERT_FLOAT_EQ(enemy.radius, 0.8f);
        // Every hit counts, none slays: the holy resistance decides the slaying of slot 23.
        enemy.defence = 0;
        enemy.resist[3] = 0;
    }

    // The motions of `character` that the combo machine and the starter begin.
    static std::vector<Checked> CharacterCases(int character) {
        std::vector<Checked> cases;
        const std::string who = "character " + std::to_string(character);
        auto add = [&](std::string name, std::function<void(Actor*)> start, int sword = -1) {
            cases.push_back(
                {{who + " " + name, kPlayerSlot, kEnemySlot, std::move(start)}, character, sword});
        };
        auto command = [character](int value) {
            return [character, value](Actor* player) {
                player->command = value;
                kStarters[character](player);
            };
        };
        // Character 0 strikes with the swords a new game holds and with the two shortest blades.
        struct Arms {
            int left, right;
        };
        const std::vector<Arms> arms =
            character == 0 ? std::vector<Arms>{{0, 1}, {7, 3}} : std::vector<Arms>{{0, 1}};
        for (const Arms held : arms) {
            const std::string holding = character == 0
                                            ? " with swords " + std::to_string(held.left) +
                                                  " and " + std::to_string(held.right)
                                            : "";
            auto arm = [held, character] {
                g_liveRecord.magicIndex = 0;
                if (character != 0) return;
                EquipSword(0, held.left);
                EquipSword(1, held.right);
            };
            const int key = character == 0 ? held.left : -1;
            for (const ChainStart& chain : kChains[character])
                add(
                    "motion " + std::to_string(chain.motion) + holding,
                    [arm, chain](Actor* player) {
                        arm();
                        StartMotion(player, chain.motion, chain.start);
                    },
                    key);
            for (int value = 1; value <= 9; ++value) {
                // Character 0's commands 3 and 6 are the swords' skills, played below.
                if (character == 0 && (value == 3 || value == 6)) continue;
                add(
                    "command " + std::to_string(value) + holding,
                    [arm, command, value](Actor* p) {
                        arm();
                        command(value)(p);
                    },
                    key);
            }
        }
        if (character == 0) {
            for (int value = 7; value <= 9; ++value)
                add(
                    "command " + std::to_string(value) + " with magic 1",
                    [command, value](Actor* player) {
                        g_liveRecord.magicIndex = 1;
                        EquipSword(0, 0);
                        EquipSword(1, 1);
                        command(value)(player);
                    },
                    0);
            // Each sword's two skills, the other hand holding a sword without a rule of its own.
            for (int sword = 0; sword < kSwordCount; ++sword)
                for (int hand = 0; hand < 2; ++hand)
                    add(
                        std::string(hand == 0 ? "left" : "right") + " skill of sword " +
                            std::to_string(sword),
                        [sword, hand, command](Actor* player) {
                            g_liveRecord.magicIndex = 0;
                            EquipSword(1 - hand, sword == 0 ? 1 : 0);
                            EquipSword(hand, sword);
                            command(hand == 0 ? 3 : 6)(player);
                        },
                        sword);
        }
        if (character == 1) {
            for (int magic = 1; magic <= 10; ++magic)
                for (int value = 7; value <= 9; ++value)
                    add("command " + std::to_string(value) + " with magic " + std::to_string(magic),
                        [command, value, magic](Actor* player) {
                            g_liveRecord.magicIndex = magic;
                            command(value)(player);
                        });
        }
        return cases;
    }

    // Plays every case and reports each failing one by its name. Cases that start a motion
    // already checked (character 1's spells of one motion) are played once.
    void CheckAll(const std::vector<Checked>& cases) {
        std::set<std::pair<int, int>> seen;  // (motion, sword)
        int checkedCount = 0;
        for (const Checked& checked : cases) {
            Actor& attacker = g_actors[checked.strike.attacker];
            checked.strike.start(&attacker);
            const int motion = attacker.motion;
            attacker.action = kActIdle;
            attacker.animTime = 1.0f;
            if (!seen.insert({motion, checked.sword}).second) continue;
            ++checkedCount;
            const std::string name =
                checked.strike.name + " (motion " + std::to_string(motion) + ")";
            const StrikeCase strike{name, checked.strike.attacker, checked.strike.target,
                                    checked.strike.start};
            CheckAndReport(strike, FindNoHit(checked.who, motion, checked.sword));
        }
        EXPECT_GT(checkedCount, 0);
    }

    std::unique_ptr<GameDriver> game_;
};

class EveryStrikeOfTheCharacter : public StrikeCheck, public ::testing::WithParamInterface<int> {};

TEST_P(EveryStrikeOfTheCharacter, Lands) {
    BecomeCharacter(GetParam());
    CheckAll(CharacterCases(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Characters, EveryStrikeOfTheCharacter, ::testing::Range(0, 4));

TEST_F(StrikeCheck, EveryEnemyStrikeLandsOnThePlayer) {
    for (int kind = 0; kind < kEnemyModelPathCount - 1; ++kind) {
        ASSERT_TRUE(SpawnEnemy(kEnemySlot, kind, 0, 0, 0));
        for (int motion = 0; motion < 3; ++motion) {
            const std::string model = g_enemyModelPaths[kind];
            const std::string name =
                "enemy " + model.substr(model.rfind('/') + 1) + " motion " + std::to_string(motion);
            const StrikeCase strike{name, kEnemySlot, kPlayerSlot, [motion](Actor* enemy) {
                                        StartMotion(enemy, motion, 80.0f + 10.0f * motion);
                                    }};
            CheckAndReport(strike, FindNoHit(kEnemyWho + kind, motion, -1));
        }
        ReleaseActor(kEnemySlot);
    }
}

}  // namespace
}  // namespace strikecheck
