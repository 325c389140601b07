// Practice mode played through the real program: from the title into the practice room, the
// practice menu opened with S, a combo named from the kana grid, recorded from presses, saved,
// and after a restart of the game played back with the same input words and the same motions;
// the escape move; F1's practice enemy; a golden frame of the name entry with its texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/input.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "practice/practice_play.h"
#include "run/run_state.h"
#include "scenes/practice_menu.h"
#include "scenes/save_files.h"
#include "support/game_driver.h"
#include "support/golden.h"

namespace {

using practice::OpenPracticeMenu;
using practice::RunToMenu;
using practice::SampleSteps;
using practice::StartPractice;
using practice::StepSample;
using practice::Tap;
using testenv::GameDriver;
using testenv::GameOptions;

GameOptions SmallScreen() {
    return GameOptions{.screen = 0, .lightmap = 0};
}

std::string NameOf(const ComboRecord& combo) {
    return std::string(combo.name, strnlen(combo.name, kComboNameBytes));
}

// Files a finished run leaves for the next start of the game.
struct SavedFiles {
    std::vector<std::pair<std::string, std::string>> files;
};

SavedFiles KeepFiles(const GameDriver& game) {
    SavedFiles saved;
    for (const char* path : g_comboFilePaths)
        saved.files.push_back({path, game.DataFolder().Read(path)});
    for (const char* path : g_saveFilePaths)
        saved.files.push_back({path, game.DataFolder().Read(path)});
    return saved;
}

TEST(PracticeScenario, ACombo_NamedRecordedAndSaved_PlaysBackAfterARestartWithTheSameMotions) {
    ComboRecord recorded{};
    std::vector<StepSample> recording;
    SavedFiles saved;
    {
        GameDriver game(SmallScreen());
        StartPractice(game);

        OpenPracticeMenu(game);
        EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain);
        Tap(game, VK_DOWN);
        Tap(game, 'Z');
        ASSERT_EQ(g_practiceMenuState, kPracticeMenuNameEntry);
        Tap(game, VK_RIGHT);
        Tap(game, 'Z');
        Tap(game, VK_DOWN);
        Tap(game, 'Z');
        EXPECT_EQ(GetComboNameLength(), 2);
        Tap(game, 'S');
        EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain) << "S ends the name entry";
        EXPECT_EQ(NameOf(g_combos[0]), "カキ");
        EXPECT_EQ(game.DataFolder().Read(g_comboFilePaths[0]).substr(0, 5),
                  std::string("カキ") + '\0')
            << "the name entry saves the combo file";

        Tap(game, VK_DOWN);
        Tap(game, VK_DOWN);
        Tap(game, 'Z');
        EXPECT_EQ(g_practiceMenuState, kPracticeMenuClosing);
        EXPECT_EQ(g_comboRecordState, 2) << "the slot cleared, the first key awaited";
        ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, 2000, "closed"));
        ASSERT_EQ(g_comboRecordState, 2) << "waiting for the first key";

        // Two slashes of X and a walk, then still until the recording ends by itself.
        const std::vector<std::pair<int, BYTE>> presses = {{0, 'X'}, {3, 0},      {40, 'X'},
                                                           {43, 0},  {90, VK_UP}, {110, 0}};
        BYTE held = 0;
        size_t next = 0;
        recording = SampleSteps(
            game, [] { return g_comboRecordState == 3; }, [] { return g_comboRecordState == 0; },
            60000,
            [&](int step) {
                if (next < presses.size() && presses[next].first == step) {
                    if (held) game.Host().ReleaseKey(held);
                    held = presses[next].second;
                    if (held) game.Host().PressKey(held);
                    ++next;
                }
            });
        recorded = g_combos[0];
        ASSERT_GT(recording.size(), 200u);
        EXPECT_EQ(recorded.input[0], kInputComboEnd);
        EXPECT_EQ(recorded.input[1], kInputX) << "the first key";
        for (size_t i = 0; i + 1 < recording.size() && i + 1 < kComboInputCount; ++i)
            ASSERT_EQ(recorded.input[i + 1] & ~kInputComboEnd, recording[i].input)
                << "word " << i + 1;

        OpenPracticeMenu(game);
        Tap(game, VK_DOWN);  // the cursor stayed on the recording entry
        Tap(game, 'Z');
        ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneTitle; }, 10000, "title"));
        EXPECT_TRUE(game.Host().Boxes().empty());
        saved = KeepFiles(game);
        EXPECT_EQ(game.Quit(), 0);
    }

    GameDriver game({.screen = 0,
                     .lightmap = 0,
                     .beforeStart = [&](const testenv::ScratchDir& data, host::TestHost&) {
                         for (const auto& [path, bytes] : saved.files)
                             data.Write(path, bytes);
                     }});
    StartPractice(game);
    EXPECT_EQ(std::memcmp(&g_combos[0], &recorded, sizeof recorded), 0)
        << "the combo comes back from its file";
    game.RunSteps(30);

    // A quick joint tap of X and Z asks for the combo.
    game.Press('X');
    game.Press('Z');
    game.RunSteps(2);
    game.Release('X');
    game.Release('Z');
    ASSERT_TRUE(game.RunUntil([] { return g_comboPlayState == 2; }, 2000, "the playback"));
    // The step that took the request has played word 0 already.
    std::vector<StepSample> playback = {{g_actors[0].input, g_actors[0].action, 0}};
    const std::vector<StepSample> played = SampleSteps(
        game, [] { return true; }, [] { return g_comboPlayState == 0; }, 20000);
    playback.insert(playback.end(), played.begin(), played.end());

    int end = 1;
    while (end < kComboInputCount && !(recorded.input[end] & kInputComboEnd))
        ++end;
    ASSERT_EQ(playback.size(), static_cast<size_t>(end)) << "up to the end bit";
    for (int word = 0; word < end; ++word)
        ASSERT_EQ(playback[word].input, recorded.input[word]) << "word " << word;
    for (int word = 1; word < end; ++word) {
        ASSERT_EQ(playback[word].action, recording[word - 1].action) << "word " << word;
        ASSERT_EQ(playback[word].motion, recording[word - 1].motion) << "word " << word;
    }

    // Asked for while flinching, the playback becomes the escape move.
    game.RunSteps(10);
    g_actors[0].action = kActFlinch;
    g_actors[0].animTime = 1.0f;
    g_comboPlayState = 1;
    game.RunSteps(1);
    EXPECT_EQ(g_comboPlayState, 0);
    EXPECT_EQ(g_actors[0].action, kActMotion);
    EXPECT_EQ(g_actors[0].motion, 19);
    EXPECT_GE(g_actors[0].invulnTimer, 88);
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(PracticeScenario, F1CyclesThePracticeEnemyOnlyInTheField) {
    GameDriver game(SmallScreen());
    ASSERT_TRUE(RunToMenu(game));
    g_liveRecord.totalClearPoints = 20000;
    game.Press(VK_F1);
    game.RunMs(50);
    game.Release(VK_F1);
    EXPECT_EQ(g_practiceEnemyKind, 0) << "not in the title";
    StartPractice(game);
    g_liveRecord.totalClearPoints = 20000;
    for (int32_t expected : {1, 2}) {
        game.Press(VK_F1);
        game.RunSteps(2);
        game.Release(VK_F1);
        game.RunSteps(2);
        EXPECT_EQ(g_practiceEnemyKind, expected);
    }
    EXPECT_EQ(game.Quit(), 0);
}

TEST(PracticeScenario, TheNameEntryShowsTheGridTheHeadingTheNameAndItsKeyHelp) {
    GameDriver game({.screen = 2, .lightmap = 0});
    StartPractice(game);
    OpenPracticeMenu(game);
    Tap(game, VK_DOWN);
    Tap(game, 'Z');
    for (BYTE key : {VK_RIGHT, VK_RIGHT, VK_DOWN})
        Tap(game, key);
    Tap(game, 'Z');
    Tap(game, VK_DOWN);
    Tap(game, 'Z');
    ASSERT_EQ(GetComboNameLength(), 2);
    game.RunSteps(2);
    const host::CapturedFrame& frame = game.LastFrame();
    EXPECT_EQ(golden::CheckGolden("practice_name_entry_640x480",
                                  golden::EncodePpm(frame.pixels, frame.width, 0, frame.height)),
              "");
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
