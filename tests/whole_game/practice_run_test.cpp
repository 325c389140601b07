// A practice run as a player plays it: practice from the title's menu, each of the four characters
// chosen in the select against a practice enemy chosen with F1, fought until it is hit; a combo
// recorded, saved to its file and played back with the moves it recorded; the practice menu's way
// back to the title after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "actors/hit_resolution.h"
#include "engine/input.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "practice/practice_play.h"
#include "run/run_state.h"
#include "support/game_driver.h"
#include "whole_game/practice_run.h"

namespace {

using practice::OpenPracticeMenu;
using practice::SampleSteps;
using practice::StartPractice;
using practice::StepSample;
using practice::Tap;
using testenv::GameDriver;

struct Bout {
    int character;
    int enemyKind;
};
// One enemy of each kind of body: a zombie, a knight, an ogre and a beast.
constexpr Bout kBouts[] = {
    {0, kEnemyZombie},
    {1, kEnemyKnight},
    {2, kEnemyOgre},
    {3, kEnemyBeast},
};

// F1 until the practice room holds `kind`.
void ChooseEnemy(GameDriver& game, int kind) {
    for (int press = 0; press < 24 && g_practiceEnemyKind != kind; ++press)
        Tap(game, VK_F1);
    ASSERT_EQ(g_practiceEnemyKind, kind) << "F1 reaches the enemy";
    const Actor& enemy = g_actors[1];
    ASSERT_TRUE(enemy.active) << "the practice enemy is spawned";
    ASSERT_EQ(enemy.kind, kind);
    ASSERT_NE(enemy.frame, nullptr);
}

// The practice menu's entries, from the top.
constexpr int kEntryRecord = 2;
constexpr int kEntryTitle = 3;

// Opens the practice menu and confirms `entry` with Z. The cursor stays where the menu was last
// left, so it is first brought to the top.
void ChooseMenuEntry(GameDriver& game, int entry) {
    OpenPracticeMenu(game);
    for (int up = 0; up < kEntryTitle; ++up)
        Tap(game, VK_UP);
    for (int down = 0; down < entry; ++down)
        Tap(game, VK_DOWN);
    Tap(game, 'Z');
}

bool InHitReaction(const Actor& actor) {
    return actor.action >= kActFlinch && actor.action <= kActStunned;
}

// Slashes with X until the enemy reels from a hit, the player kept standing; then waits for the
// player to stand idle. A practice enemy shows the hit but keeps its hit points.
void FightUntilHit(GameDriver& game) {
    const Actor& enemy = g_actors[1];
    for (int tap = 0; tap < 300 && !InHitReaction(enemy); ++tap) {
        g_actors[0].hp = g_actors[0].maxHp;
        Tap(game, 'X');
    }
    EXPECT_TRUE(InHitReaction(enemy)) << "the enemy is hit";
    EXPECT_GE(g_comboHits, 1) << "the hit counts";
    EXPECT_EQ(enemy.hp, enemy.maxHp);
    EXPECT_TRUE(game.RunUntil([] { return g_actors[0].action == kActIdle; }, 10000, "idle"));
}

// Records two slashes and a walk into the selected combo, until the recording ends by itself.
std::vector<StepSample> RecordCombo(GameDriver& game) {
    ChooseMenuEntry(game, kEntryRecord);
    EXPECT_EQ(g_comboRecordState, 2) << "the first key awaited";
    EXPECT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, 2000, "closed"));
    const std::vector<std::pair<int, BYTE>> presses = {{0, 'X'}, {3, 0},      {40, 'X'},
                                                       {43, 0},  {90, VK_UP}, {110, 0}};
    BYTE held = 0;
    size_t next = 0;
    return SampleSteps(
        game, [] { return g_comboRecordState == 3; }, [] { return g_comboRecordState == 0; }, 60000,
        [&](int step) {
            g_actors[0].hp = g_actors[0].maxHp;
            if (next < presses.size() && presses[next].first == step) {
                if (held) game.Host().ReleaseKey(held);
                held = presses[next].second;
                if (held) game.Host().PressKey(held);
                ++next;
            }
        });
}

// The joint tap of X and Z, then every step of the playback.
std::vector<StepSample> PlayCombo(GameDriver& game) {
    game.Press('X');
    game.Press('Z');
    game.RunSteps(2);
    game.Release('X');
    game.Release('Z');
    EXPECT_TRUE(game.RunUntil([] { return g_comboPlayState == 2; }, 2000, "the playback"));
    // The step that took the request has played word 0 already.
    std::vector<StepSample> playback = {{g_actors[0].input, g_actors[0].action, 0}};
    const std::vector<StepSample> played = SampleSteps(
        game, [] { return true; }, [] { return g_comboPlayState == 0; }, 20000,
        [](int) { g_actors[0].hp = g_actors[0].maxHp; });
    playback.insert(playback.end(), played.begin(), played.end());
    return playback;
}

void ExpectComboPlayedBack(const std::vector<StepSample>& recording,
                           const std::vector<StepSample>& playback, const ComboRecord& combo) {
    int end = 1;
    while (end < kComboInputCount && !(combo.input[end] & kInputComboEnd))
        ++end;
    ASSERT_GT(end, 100) << "the recording holds the moves";
    ASSERT_TRUE(std::any_of(recording.begin(), recording.end(), [](const StepSample& s) {
        return s.action == kActMotion;
    })) << "the recorded slashes";
    ASSERT_EQ(playback.size(), static_cast<size_t>(end)) << "up to the end bit";
    for (int word = 1; word < end; ++word) {
        ASSERT_EQ(playback[word].input, recording[word - 1].input) << "word " << word;
        ASSERT_EQ(playback[word].action, recording[word - 1].action) << "word " << word;
        // Out of a motion the record keeps the last one, which is what came before.
        if (recording[word - 1].action == kActMotion) {
            ASSERT_EQ(playback[word].motion, recording[word - 1].motion) << "word " << word;
        }
    }
}

void ReturnToTitle(GameDriver& game) {
    ChooseMenuEntry(game, kEntryTitle);
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneTitle; }, 10000, "the title"));
}

TEST(PracticeRun, EachCharacterFightsAChosenEnemyAndACombo_RecordedAndSaved_PlaysBack) {
    GameDriver game({.screen = 0, .lightmap = 0, .beforeStart = wholegame::WriteUnlockedSaves});
    for (const Bout& bout : kBouts) {
        SCOPED_TRACE("character " + std::to_string(bout.character));
        StartPractice(game, bout.character);
        ChooseEnemy(game, bout.enemyKind);
        FightUntilHit(game);
        if (bout.character == 0) {
            const std::vector<StepSample> recording = RecordCombo(game);
            const ComboRecord& combo = SelectedCombo();
            EXPECT_EQ(game.DataFolder().Read(g_comboFilePaths[g_selectedCombo]),
                      wholegame::ComboFileBytes(combo))
                << "the recording is saved to its file";
            const ComboRecord recorded = combo;
            game.RunSteps(30);
            ExpectComboPlayedBack(recording, PlayCombo(game), recorded);
        }
        ReturnToTitle(game);
        EXPECT_TRUE(game.Host().Boxes().empty());
    }
    EXPECT_TRUE(practice::RunToMenu(game));
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
