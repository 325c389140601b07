// The picture scenes' edges through the real program: held buttons, exact directions, sounds of
// the menu, locked characters, failures of the title's pictures and objects, and a second visit
// of the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "d3drm/d3drm.h"
#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "host/faults.h"
#include "run/run_state.h"
#include "scenes/character_select.h"
#include "scenes/picture_slots.h"
#include "scenes/save_files.h"
#include "scenes/staff_roll.h"
#include "scenes/title_scene.h"
#include "support/game_driver.h"

namespace {

using testenv::GameDriver;

constexpr uint32_t kLimitMs = 120000;

testenv::GameOptions SmallScreen(int sound = 0) {
    testenv::GameOptions options;
    options.screen = 0;
    options.sound = sound;
    return options;
}

bool RunFrames(GameDriver& game, int frames) {
    const int target = game.Host().PresentCount() + frames;
    return game.RunUntil([&] { return game.Host().PresentCount() >= target; }, kLimitMs,
                         std::to_string(frames) + " frames");
}

bool RunToScene(GameDriver& game, int scene, const char* what) {
    return game.RunUntil([scene] { return g_sceneIndex == scene; }, kLimitMs, what);
}

bool RunToMenu(GameDriver& game) {
    return game.RunUntil([] { return g_sceneIndex == kSceneTitle && g_titleStep == 2; }, kLimitMs,
                         "the title menu");
}

int WavesPlayed() {
    return faults::CallCount("IDirectSoundBuffer::Play");
}

std::vector<std::string> BoxTexts(GameDriver& game) {
    std::vector<std::string> texts;
    for (const auto& box : game.Host().Boxes())
        texts.push_back(box.text);
    return texts;
}

TEST(TitleMenu, AButtonHeldFromTheLogosConfirmsStoryOnTheMenusFirstFrame) {
    GameDriver game(SmallScreen());
    game.Press('C');
    ASSERT_TRUE(RunToMenu(game));
    ASSERT_TRUE(RunFrames(game, 1));
    EXPECT_EQ(g_titleStep, 2);
    EXPECT_EQ(g_practiceMode, 0);
    game.Release('C');
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 3; }, kLimitMs, "the loading picture"));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(TitleMenu, TheCursorMovesOnExactDirectionsFromRestWithItsSound) {
    GameDriver game(SmallScreen(1));
    ASSERT_TRUE(RunToMenu(game));
    ASSERT_TRUE(RunFrames(game, 2));
    struct Move {
        std::vector<BYTE> keys;
        int waves;  // cursor sounds
    };
    const Move moves[] = {
        {{VK_UP}, 0},             // already on story: no sound
        {{VK_DOWN, VK_LEFT}, 0},  // not exactly down
        {{VK_DOWN}, 1},
        {{VK_DOWN}, 0},  // already on practice
        {{VK_UP}, 1},
    };
    for (const Move& move : moves) {
        const int before = WavesPlayed();
        for (BYTE key : move.keys)
            game.Press(key);
        ASSERT_TRUE(RunFrames(game, 3));
        for (BYTE key : move.keys)
            game.Release(key);
        ASSERT_TRUE(RunFrames(game, 2));
        EXPECT_EQ(WavesPlayed() - before, move.waves) << "move " << &move - moves;
    }
    // Down left alone while left was held the frame before: not from rest, no move.
    const int before = WavesPlayed();
    game.Press(VK_DOWN);
    game.Press(VK_LEFT);
    ASSERT_TRUE(RunFrames(game, 3));
    game.Release(VK_LEFT);
    ASSERT_TRUE(RunFrames(game, 5));
    EXPECT_EQ(WavesPlayed() - before, 0);
    game.Press('X');
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 3; }, kLimitMs, "the loading picture"));
    EXPECT_EQ(g_practiceMode, 0) << "the cursor stayed on story";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(TitleScene, AMissingTitlePictureEndsTheGameWithItsBox) {
    GameDriver game(
        {.screen = 0, .beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
             std::filesystem::remove(data.Path() / "pic/logo_orvek");
         }});
    EXPECT_EQ(game.WaitForEnd(), 0);
    EXPECT_EQ(BoxTexts(game), std::vector<std::string>{"Failed to ReadBmp"});
    EXPECT_EQ(game.Host().PresentCount(), 1) << "the failed frame still shows the back buffer";
    ShutdownGraphics();  // the quit message ends the program without the common shutdown
}

TEST(TitleScene, MenuWordsOfAnotherSizeFailLikeAMissingPicture) {
    GameDriver game(
        {.screen = 0, .beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
             data.Write("pic/title_word", data.Read("pic/select02"));
         }});
    EXPECT_EQ(game.WaitForEnd(), 0);
    EXPECT_EQ(BoxTexts(game), std::vector<std::string>{"Failed to ReadBmp"});
    ShutdownGraphics();
}

TEST(TitleScene, AFailedCreationShutsTheGraphicsDownAndPresentsNoMore) {
    GameDriver game(
        {.screen = 0, .beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
             std::filesystem::remove(data.Path() / "pic/gauge");
         }});
    game.Press('X');
    int presentsAtFailure = -1;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (presentsAtFailure < 0 && !game.Host().Boxes().empty()) {
                presentsAtFailure = game.Host().PresentCount();
            }
            return game.Ended() || presentsAtFailure >= 0;
        },
        kLimitMs, "the creation's failure"));
    EXPECT_EQ(game.WaitForEnd(), 0);
    EXPECT_EQ(BoxTexts(game),
              (std::vector<std::string>{cp932::ToUtf8("ＢＭＰの読みこみに失敗しました。"),
                                        cp932::ToUtf8("シーンの作成に失敗しました。")}));
    EXPECT_EQ(game.Host().PresentCount(), presentsAtFailure) << "no frame after the shutdown";
    EXPECT_TRUE(game.Host().CursorVisible()) << "the shutdown ran";
}

TEST(TitleScene, ASecondVisitShowsTheLogosAgainAndCreatesNothingTwice) {
    GameDriver game(SmallScreen());
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    game.Release('X');
    const int creations = faults::CallCount("IDirect3DRM::CreateFrame");
    g_practiceMode = 1;  // a practice run ends in the title at its fade-out
    g_gameSubState = kSubFadeOut;
    ASSERT_TRUE(RunToScene(game, kSceneTitle, "the title"));
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 1; }, kLimitMs, "the logos"));
    EXPECT_NE(g_pictureSlots[1].surface, nullptr) << "the pictures are loaded again";
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneSelect, "the select"));
    const int frames = faults::CallCount("IDirect3DRM::CreateFrame") - creations;
    EXPECT_LT(frames, 20) << "only the player character is built again, not the game objects";
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(CharacterSelect, DirectionsAreExactAndReadOnlyBetweenCrossFades) {
    GameDriver game(
        {.screen = 0, .beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
             // Character 3 unlocked in its save file, character 2 not.
             std::string record(188, '\0');
             record[0] = 6;
             const uint32_t constant = g_storedFlags[14].constant;
             for (int b = 0; b < 4; ++b)
                 record[4 + b] = static_cast<char>(constant >> (8 * b));
             data.Write("dat/itm06_3.dat", record);
         }});
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneSelect, "the select"));
    game.Release('X');
    ASSERT_TRUE(game.RunUntil([] { return g_selectStep == 1; }, kLimitMs, "the select"));
    ASSERT_TRUE(RunFrames(game, 52));

    game.Press(VK_LEFT);
    game.Press(VK_DOWN);
    ASSERT_TRUE(RunFrames(game, 3));
    EXPECT_EQ(g_playerCharacter, 0) << "left and down together name no character";
    game.Release(VK_LEFT);
    ASSERT_TRUE(game.RunUntil([] { return g_playerCharacter == 3; }, kLimitMs, "character 3"));
    // While the cross-fade runs, input is not read: right held switches only once it is done.
    game.Press(VK_RIGHT);
    game.Release(VK_DOWN);
    ASSERT_TRUE(RunFrames(game, 10));
    EXPECT_EQ(g_playerCharacter, 3);
    ASSERT_TRUE(game.RunUntil([] { return g_playerCharacter == 1; }, kLimitMs, "character 1"));
    game.Release(VK_RIGHT);

    // Up with character 2 locked and a button confirms character 1.
    game.Press(VK_UP);
    ASSERT_TRUE(RunFrames(game, 20));
    EXPECT_EQ(g_playerCharacter, 1);
    game.Press('Z');
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    EXPECT_EQ(g_playerCharacter, 1);
    EXPECT_EQ(g_characterRecords[3].swordOwned[0], 1) << "character 3's record kept its flag";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(StaffRoll, AButtonHeldWhenTheResultsAppearWipesThemUnseenAndASaveFailureGoesOn) {
    GameDriver game(SmallScreen());
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    faults::FailCall("WriteFile");
    g_sceneIndex = kSceneStaffRoll;  // as the epilogue event hands over
    ASSERT_TRUE(game.RunUntil([] { return g_staffRollStep == 1; }, kLimitMs, "the staff roll"));
    EXPECT_EQ(BoxTexts(game), std::vector<std::string>{cp932::ToUtf8("書き込み失敗")});
    faults::ClearAll();
    const int loaded = game.Host().PresentCount();
    ASSERT_TRUE(RunToScene(game, kSceneTitle, "the title"));
    // 51 reveal calls, the cross-fade's 33 (the last starts the wipe), the wipe's 79 (the last
    // draws nothing): no frame of its own shows the results.
    EXPECT_EQ(game.Host().PresentCount() - loaded, 51 + 32 + 78);
    game.Release('X');
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
