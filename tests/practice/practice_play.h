#pragma once
// Helpers of the practice scenarios: practice entered from the title's menu with a character
// chosen in the select, the practice menu opened, single taps of a key, and a sampler of what the
// player's record does step by step.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actors/actor.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/title_scene.h"
#include "support/game_driver.h"

namespace practice {

constexpr uint32_t kLimitMs = 120000;
constexpr int kPracticeRoom = 79;

inline bool RunToMenu(testenv::GameDriver& game) {
    return game.RunUntil([] { return g_sceneIndex == kSceneTitle && g_titleStep == 2; }, kLimitMs,
                         "the title menu");
}

// The select's key for each playable character.
constexpr BYTE kSelectKeys[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};

// In the select: `character` chosen with its direction (when another one is shown), then X.
inline void ChooseCharacter(testenv::GameDriver& game, int character) {
    if (g_playerCharacter != character) {
        game.Press(kSelectKeys[character]);
        ASSERT_TRUE(game.RunUntil([=] { return g_playerCharacter == character; }, kLimitMs,
                                  "character " + std::to_string(character) + " in the select"));
        game.Release(kSelectKeys[character]);
    }
    game.Press('X');
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneField; }, kLimitMs, "the field"));
    game.Release('X');
}

// From the title's menu: practice, `character` in the select, until the fade-in has ended.
inline void StartPractice(testenv::GameDriver& game, int character = 0) {
    ASSERT_TRUE(RunToMenu(game));
    game.Press(VK_DOWN);
    ASSERT_TRUE(game.RunMs(100));
    game.Release(VK_DOWN);
    game.Press('S');
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 3; }, kLimitMs, "the loading picture"));
    game.Release('S');
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneSelect; }, kLimitMs, "select"));
    ChooseCharacter(game, character);
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, kLimitMs, "play"));
    ASSERT_EQ(g_practiceMode, 1);
    ASSERT_EQ(g_playerCharacter, character);
    ASSERT_EQ(RoomOfCell(g_currentCell), kPracticeRoom);
}

// A key pressed for two steps and let go for two: one new press.
inline void Tap(testenv::GameDriver& game, BYTE key) {
    game.Press(key);
    game.RunSteps(2);
    game.Release(key);
    game.RunSteps(2);
}

inline void OpenPracticeMenu(testenv::GameDriver& game) {
    game.Press('S');
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPracticeMenu; }, 5000, "menu"));
    game.Release('S');
    game.RunSteps(2);
}

// What one field step left: the player's input word, action state and motion.
struct StepSample {
    int32_t input;
    int32_t action;
    int32_t motion;
    bool operator==(const StepSample&) const = default;
};

// Runs until `done`, sampling every step in which `sampled` holds after it; `atStep` runs at each
// step with its number, before the sample.
inline std::vector<StepSample> SampleSteps(testenv::GameDriver& game,
                                           const std::function<bool()>& sampled,
                                           const std::function<bool()>& done, uint32_t limitMs,
                                           const std::function<void(int)>& atStep = nullptr) {
    std::vector<StepSample> samples;
    int64_t lastStep = game.StepsRun();
    int step = 0;
    game.RunUntil(
        [&] {
            if (game.StepsRun() != lastStep) {
                EXPECT_EQ(game.StepsRun(), lastStep + 1) << "one step between two stops";
                lastStep = game.StepsRun();
                if (atStep) atStep(step);
                ++step;
                if (sampled()) {
                    const Actor& player = g_actors[0];
                    samples.push_back({player.input, player.action, player.motion});
                }
            }
            return done();
        },
        limitMs, "the sampled steps");
    return samples;
}

}  // namespace practice
