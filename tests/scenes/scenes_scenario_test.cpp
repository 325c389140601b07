// The picture scenes played through the real program: the title's logos and menu, a story and a
// practice start through the character select into the field, a death into the game over and
// back to the title, and a cleared story through the ending pictures, the staff roll and the
// results; with golden frames of the title menu, the select, the game over and the results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/world_grid.h"
#include "gdi/gdi.h"
#include "gdi/surface_dc.h"
#include "run/run_state.h"
#include "scenes/character_select.h"
#include "scenes/picture_slots.h"
#include "scenes/save_files.h"
#include "scenes/staff_roll.h"
#include "scenes/title_scene.h"
#include "support/game_driver.h"
#include "support/golden.h"

namespace {

using testenv::GameDriver;

constexpr uint32_t kLimitMs = 120000;

// At 320 x 240 the canvas is copied to the screen one to one.
testenv::GameOptions SmallScreen() {
    testenv::GameOptions options;
    options.screen = 0;
    return options;
}

std::vector<uint16_t> SlotPicture(int slot) {
    const uint16_t* pixels = SlotPixels(slot);
    if (!pixels) return {};
    return std::vector<uint16_t>(pixels, pixels + kPicturePixels);
}

bool IsBlack(const std::vector<uint16_t>& pixels) {
    for (uint16_t p : pixels) {
        if (p != 0) return false;
    }
    return true;
}

void ExpectGolden(const GameDriver& game, const std::string& name) {
    const host::CapturedFrame& frame = game.LastFrame();
    EXPECT_EQ(
        golden::CheckGolden(name, golden::EncodePpm(frame.pixels, frame.width, 0, frame.height)),
        "");
}

// Runs until the frame numbered `frames` from now has been presented.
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

TEST(PictureScenes, TheTitleShowsBothLogosThenTheTitleAtTheirPace) {
    GameDriver game(SmallScreen());
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 1; }, kLimitMs, "the loaded title"));
    const int loadFrame = game.Host().PresentCount();
    const uint32_t loadTime = game.Now();
    const std::vector<uint16_t> firstLogo = SlotPicture(1);
    const std::vector<uint16_t> secondLogo = SlotPicture(2);
    const std::vector<uint16_t> title = SlotPicture(3);
    ASSERT_EQ(firstLogo.size(), size_t{kPicturePixels});

    ASSERT_TRUE(RunFrames(game, 1));
    EXPECT_NE(game.LastFrame().pixels, firstLogo) << "the first logo emerges from black";
    // The reveal takes 51 frames; the logo then stands still until its cross-fade starts.
    ASSERT_TRUE(RunFrames(game, 50));
    EXPECT_EQ(game.LastFrame().pixels, firstLogo);
    ASSERT_TRUE(RunFrames(game, 61));
    EXPECT_EQ(game.LastFrame().pixels, firstLogo) << "held 61 frames";
    ASSERT_TRUE(RunFrames(game, 1));
    EXPECT_NE(game.LastFrame().pixels, firstLogo) << "the first fade step";
    // One fade step every third frame, 33 steps: the second logo from frame 51 + 158 on.
    ASSERT_TRUE(RunFrames(game, 96));
    EXPECT_EQ(game.Host().PresentCount() - loadFrame, 51 + 158);
    EXPECT_EQ(game.LastFrame().pixels, secondLogo);
    ASSERT_TRUE(RunFrames(game, 101));
    EXPECT_EQ(game.LastFrame().pixels, secondLogo) << "held 100 frames";
    ASSERT_TRUE(RunFrames(game, 2));
    EXPECT_NE(game.LastFrame().pixels, secondLogo) << "the fade into the title";
    ASSERT_TRUE(RunToMenu(game));
    EXPECT_EQ(game.Host().PresentCount() - loadFrame, 408);
    EXPECT_EQ(game.LastFrame().pixels, title);
    EXPECT_GE(game.Now() - loadTime, 408u * 17) << "picture frames are 17 ms apart";
    EXPECT_LT(game.Now() - loadTime, 409u * 17);
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(PictureScenes, AStoryStartsThroughTheSelectOfTheUnlockedCharactersIntoTheField) {
    GameDriver game(SmallScreen());
    ASSERT_TRUE(RunToMenu(game));
    ASSERT_TRUE(RunFrames(game, 2));
    ExpectGolden(game, "title_menu_320x240");

    game.Press('X');
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 3; }, kLimitMs, "the loading picture"));
    game.Release('X');
    EXPECT_EQ(g_practiceMode, 0);
    EXPECT_EQ(game.LastFrame().pixels, SlotPicture(4)) << "the story's loading picture";
    ASSERT_TRUE(RunToScene(game, kSceneSelect, "the character select"));
    EXPECT_EQ(g_currentCell, 103) << "the opening leaves the player in room 1";
    EXPECT_EQ(g_gameObjectsCreated, 1);
    const uint32_t storyStart = g_storyStartTime;
    EXPECT_NE(storyStart, 0u);

    ASSERT_TRUE(game.RunUntil([] { return g_selectStep == 1; }, kLimitMs, "the select"));
    ASSERT_TRUE(RunFrames(game, 52));
    EXPECT_EQ(game.LastFrame().pixels, SlotPicture(1)) << "character 0 revealed";
    ExpectGolden(game, "character_select_320x240");

    // Characters 2 and 3 are locked: up and down choose nothing.
    for (BYTE key : {VK_UP, VK_DOWN}) {
        game.Press(key);
        ASSERT_TRUE(RunFrames(game, 3));
        game.Release(key);
        EXPECT_EQ(g_playerCharacter, 0);
    }
    game.Press(VK_RIGHT);
    ASSERT_TRUE(game.RunUntil([] { return g_playerCharacter == 1; }, kLimitMs, "character 1"));
    game.Release(VK_RIGHT);
    ASSERT_TRUE(RunFrames(game, 17));
    EXPECT_EQ(game.LastFrame().pixels, SlotPicture(2)) << "cross-faded in 17 frames";

    game.Press('Z');
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    game.Release('Z');
    EXPECT_EQ(g_playerCharacter, 1);
    EXPECT_EQ(g_gameSubState, kSubFadeIn);
    EXPECT_EQ(g_liveRecord.marker & 0xFF, 6) << "character 1's record is live";
    EXPECT_EQ(g_storyStartTime, storyStart);
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, kLimitMs,
                              "the end of the fade-in"));
    EXPECT_FALSE(IsBlack(game.LastFrame().pixels)) << "the field is shown";
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(PictureScenes, PracticeStartsFromTheTitleInThePracticeRoom) {
    GameDriver game(SmallScreen());
    ASSERT_TRUE(RunToMenu(game));
    game.Press(VK_DOWN);
    ASSERT_TRUE(RunFrames(game, 2));
    game.Release(VK_DOWN);
    game.Press('S');
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 3; }, kLimitMs, "the loading picture"));
    game.Release('S');
    EXPECT_EQ(g_practiceMode, 1);
    EXPECT_EQ(game.LastFrame().pixels, SlotPicture(5)) << "the practice loading picture";
    ASSERT_TRUE(RunToScene(game, kSceneSelect, "the character select"));
    EXPECT_EQ(g_currentCell, 0) << "room 79, the practice room";
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    game.Release('X');
    EXPECT_EQ(RoomOfCell(g_currentCell), 79);
    EXPECT_EQ(g_playerCharacter, 0);
    EXPECT_EQ(game.Quit(), 0);
}

// Story, first character confirmed, into the field.
void StartStory(GameDriver& game) {
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneField, "the field"));
    game.Release('X');
}

TEST(PictureScenes, ADeathLeadsToTheGameOverAndBackToTheTitle) {
    GameDriver game(SmallScreen());
    StartStory(game);
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, kLimitMs, "play"));
    g_actors[0].hp = 0;  // as the knockdown state leaves a dead player
    g_gameSubState = kSubFadeOut;
    ASSERT_TRUE(RunToScene(game, kSceneGameOver, "the game over"));
    ASSERT_TRUE(RunFrames(game, 60));
    EXPECT_EQ(game.LastFrame().pixels, SlotPicture(1)) << "the picture stays without a button";
    ExpectGolden(game, "game_over_320x240");
    game.Press('C');
    ASSERT_TRUE(RunToScene(game, kSceneTitle, "the title"));
    game.Release('C');
    EXPECT_TRUE(IsBlack(game.LastFrame().pixels)) << "wiped to black";
    EXPECT_EQ(g_pictureSlots[0].surface, nullptr) << "the game over released its pictures";
    ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 1; }, kLimitMs, "the logos again"));
    EXPECT_EQ(game.Quit(), 0);
}

// The results the staff roll must show at 320 x 240, drawn over its last picture.
std::vector<uint16_t> ExpectedResults(std::vector<uint16_t> picture,
                                      const std::vector<std::string>& values, const char* messageA,
                                      const char* messageB) {
    HDC dc = gdi::CreateSurfaceDC({picture.data(), 320, 240, 640});
    HFONT font = CreateFontA(8, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                             "ＭＳ ゴシック");
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    const char* labels[] = {"クリアタイム", "倒した敵の数", "クリアポイント",
                            "トータルクリアポイント"};
    const int rows[] = {40, 48, 56, 72};
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (int i = 0; i < 4; ++i)
        TextOutA(dc, 40, rows[i], labels[i], static_cast<int>(std::strlen(labels[i])));
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    for (int i = 0; i < 4; ++i)
        TextOutA(dc, 160, rows[i], values[static_cast<size_t>(i)].c_str(),
                 static_cast<int>(values[static_cast<size_t>(i)].size()));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOutA(dc, 160, 192, messageA, static_cast<int>(std::strlen(messageA)));
    TextOutA(dc, 160, 200, messageB, static_cast<int>(std::strlen(messageB)));
    gdi::ReleaseSurfaceDC(dc);
    DeleteObject(font);
    return picture;
}

TEST(PictureScenes, AClearedStoryRunsTheEndingTheStaffRollAndTheResults) {
    GameDriver game(SmallScreen());
    StartStory(game);
    // The run so far: 23 minutes 4 seconds, 321 enemies, a doll and character 2's item in the
    // bag, 4,000 total clear points carried by the records.
    g_storyStartTime = game.Now() - (23 * 60 + 4) * 1000;
    g_enemiesDefeated = 321;
    g_liveRecord.items[2] = 5;
    g_liveRecord.items[3] = 9;
    g_liveRecord.totalClearPoints = 4000;
    const uint32_t clearTime = game.Now() - g_storyStartTime;
    g_sceneIndex = kSceneEnding;  // as the closing event hands over
    const uint32_t endingStart = game.Now();
    const int endingFrames = game.Host().PresentCount();
    game.Press('C');  // the show takes no input
    ASSERT_TRUE(RunFrames(game, 200));
    game.Release('C');

    ASSERT_TRUE(RunToScene(game, kSceneEvent, "the epilogue"));
    // The load, then the phases: reveal 51, 126 and 8 x 150 with the cross-fades every second
    // frame, the wipe 149, the reveal 51, the wipe 149, the reveal 51, 106, 126 and the last
    // wipe 119, each phase's last call running the next phase's first.
    EXPECT_EQ(game.Host().PresentCount() - endingFrames,
              1 + 51 + 125 + 8 * 149 + 148 + 50 + 148 + 50 + 105 + 125 + 118);
    EXPECT_GE(game.Now() - endingStart, 2112u * 34) << "the show's frames are 34 ms apart";
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneStaffRoll; }, 200000,
                              "the staff roll after the epilogue"));
    ASSERT_TRUE(game.RunUntil([] { return g_staffRollStep == 1; }, kLimitMs, "the results"));
    const uint32_t run = clearTime + (game.Now() - endingStart);
    EXPECT_NEAR(g_clearTimeMs, run, 40);
    // Difficulty 1 doubles the base; the doll adds 300 after.
    const int expected = (static_cast<int>((7200000 - g_clearTimeMs) / 36000) + 321) * 2 + 300;
    EXPECT_EQ(g_clearPoints, expected);
    EXPECT_EQ(g_liveRecord.totalClearPoints, 4000 + expected);
    EXPECT_EQ(g_unlockMessageA, 2) << "5,000 crossed";
    EXPECT_EQ(g_unlockMessageB, 4) << "character 2's item; the fast clear's message is hidden";
    EXPECT_EQ(g_characterRecords[2].swordOwned[0], 1);

    ASSERT_TRUE(RunFrames(game, 51 + 33 + 2));
    char time[32];
    std::snprintf(time, sizeof time, "%4u'%4u'%4u", g_clearTimeMs / 3600000,
                  g_clearTimeMs / 60000 % 60, g_clearTimeMs / 1000 % 60);
    char enemies[16], gained[16], total[16];
    std::snprintf(enemies, sizeof enemies, "%4d", 321);
    std::snprintf(gained, sizeof gained, "%4d", expected);
    std::snprintf(total, sizeof total, "%4d", 4000 + expected);
    EXPECT_EQ(game.LastFrame().pixels,
              ExpectedResults(SlotPicture(2), {time, enemies, gained, total},
                              "プラクティスで敵キャラの一部が登場するようになりました。",
                              "プレイヤーセレクト時に上を押すと･･･"));
    ExpectGolden(game, "results_320x240");

    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneTitle, "the title"));
    game.Release('X');
    EXPECT_TRUE(game.Host().Boxes().empty());

    // The unlock is saved: the next story's select takes up for character 2.
    ASSERT_TRUE(RunToMenu(game));
    game.Press('X');
    ASSERT_TRUE(RunToScene(game, kSceneSelect, "the character select"));
    game.Release('X');
    EXPECT_EQ(g_characterRecords[2].swordOwned[0], 1) << "read back from the save files";
    ASSERT_TRUE(game.RunUntil([] { return g_selectStep == 1; }, kLimitMs, "the select"));
    ASSERT_TRUE(RunFrames(game, 52));
    game.Press(VK_UP);
    ASSERT_TRUE(game.RunUntil([] { return g_playerCharacter == 2; }, kLimitMs, "character 2"));
    game.Release(VK_UP);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace

namespace {

TEST(PictureScenes, ProgressSavedInOneRunIsReadBackAfterARestart) {
    std::vector<std::string> saved;
    {
        GameDriver game(SmallScreen());
        StartStory(game);
        g_liveRecord.items[1] = 7;  // as the save stone saves
        g_liveRecord.totalClearPoints = 3000;
        WriteSaveFiles();
        for (const char* path : g_saveFilePaths)
            saved.push_back(game.DataFolder().Read(path));
        EXPECT_EQ(game.Quit(), 0);
    }
    GameDriver game(
        {.screen = 0, .beforeStart = [&](const testenv::ScratchDir& data, host::TestHost&) {
             for (int n = 0; n < kRecordCount; ++n)
                 data.Write(g_saveFilePaths[n], saved[static_cast<size_t>(n)]);
         }});
    EXPECT_EQ(g_liveRecord.totalClearPoints, 0) << "nothing is read before a new game";
    StartStory(game);
    EXPECT_EQ(g_liveRecord.items[1], 7);
    EXPECT_EQ(g_liveRecord.totalClearPoints, 3000);
    game.Press(VK_F3);
    ASSERT_TRUE(game.RunUntil([] { return g_firstPersonView == 1; }, 1000, "the F3 unlock"));
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
