// A whole story played through the real program for each difficulty and two characters: the
// logos, the title, the opening, the select chosen with the keys, every story room in order with
// its events and its bosses fought down with the character's attacks, the finale, the ending,
// the epilogue, the staff roll with its results, back to the title; then a second start of the
// game reads what the run saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3drm/d3drm.h"
#include "engine/options.h"
#include "run/run_state.h"
#include "scenes/character_select.h"
#include "scenes/save_files.h"
#include "scenes/staff_roll.h"
#include "scenes/title_scene.h"
#include "story_run.h"

namespace {

using storyrun::Clock;
using storyrun::Fighter;
using testenv::GameDriver;

using storyrun::kLimitMs;

struct RunCase {
    int difficulty;
    int character;
};

std::string Describe(const testing::TestParamInfo<RunCase>& info) {
    return "difficulty" + std::to_string(info.param.difficulty) + "_character" +
           std::to_string(info.param.character);
}

// Writes down every scene the game switches to but the field, and each story event by number.
class SceneLog {
public:
    explicit SceneLog(GameDriver& game) {
        game.Host().EverySleep([this](host::TestHost&) {
            Note();
            return true;
        });
    }
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    void Note() {
        const int scene = g_sceneIndex;
        const int cut = scene == kSceneEvent ? g_cutIndex : -1;
        if (scene == lastScene_ && cut == lastCut_) return;
        lastScene_ = scene;
        lastCut_ = cut;
        if (scene != kSceneField) entries_.push_back(Name(scene, cut));
    }
    static std::string Name(int scene, int cut) {
        switch (scene) {
            case kSceneTitle:
                return "title";
            case kSceneEvent:
                return "event " + std::to_string(cut);
            case kSceneGameOver:
                return "game over";
            case kSceneEnding:
                return "ending";
            case kSceneStaffRoll:
                return "staff roll";
            case kSceneDoor:
                return "door";
            case kSceneSelect:
                return "select";
            default:
                return "scene " + std::to_string(scene);
        }
    }
    int lastScene_ = -1;
    int lastCut_ = -1;
    std::vector<std::string> entries_;
};

// What the story shows in order on `difficulty`: the last boss takes two forms on difficulty 0,
// three on 1 and four on 2, and its last form leads into the closing event.
std::vector<std::string> ExpectedScenes(int difficulty, int character) {
    std::vector<std::string> scenes = {"title", "event 0", "select"};
    for (int event = 1; event <= 11; ++event)
        scenes.push_back("event " + std::to_string(event));
    scenes.push_back("event 12");
    const int bossEntry = character == 0 ? 17 : 15;
    for (int event : {bossEntry, bossEntry + 1, 19})
        scenes.push_back("event " + std::to_string(event));
    const std::vector<int> finale[] = {{20, 21, 24}, {20, 21, 22, 25}, {20, 21, 22, 23, 26}};
    for (int event : finale[difficulty])
        scenes.push_back("event " + std::to_string(event));
    for (const char* rest : {"event 27", "ending", "event 28", "staff roll", "title"})
        scenes.push_back(rest);
    return scenes;
}

constexpr int kFinalForms[] = {2, 3, 4};
constexpr int kGuardianRooms[] = {8, 12, 36, 45, 47};

// The total's thresholds and the message of the highest one crossed.
int ThresholdMessage(int before, int after) {
    constexpr int kTotals[] = {2000,  5000,  8000,  12000, 16000, 20000,
                               25000, 30000, 35000, 40000, 45000, 50000};
    constexpr int kMessages[] = {1, 2, 3, 4, 5, 2, 6, 2, 7, 8, 9, 10};
    int message = 0;
    for (int i = 0; i < 12; ++i)
        if (after >= kTotals[i] && before < kTotals[i]) message = kMessages[i];
    return message;
}

class StoryRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(StoryRun, TheWholeStoryPlaysFromTheTitleToTheResultsAndItsSaveIsReadBack) {
    const RunCase c = GetParam();
    std::vector<std::string> saved;
    int total = 0;
    bool fastClear = false;
    {
        GameDriver game({.difficulty = c.difficulty, .screen = 0, .lightmap = 0});
        Clock clock(game);
        SceneLog log(game);
        clock.Pace(storyrun::kPictureMs);
        storyrun::StartStoryFromTitle(game);
        storyrun::ChooseCharacter(game, c.character);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(RoomOfCell(g_currentCell), 1);
        const uint32_t storyStart = g_storyStartTime;
        ASSERT_TRUE(game.RunUntil(world::InPlay, kLimitMs, "play in room 1"));
        clock.Pace(storyrun::kFastMs);

        Fighter fighter(game, c.character);
        storyrun::PlayRoute(game, clock, fighter, c.character);
        clock.Pace(storyrun::kPictureMs);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(g_sceneIndex, kSceneEnding) << "the last form leads through the closing event";
        for (int room : kGuardianRooms)
            EXPECT_EQ(g_roomRecords[room].eventDone, 2) << "guardian room " << room;
        EXPECT_EQ(g_roomRecords[78].visits, kFinalForms[c.difficulty] - 1);
        EXPECT_EQ(g_enemiesDefeated, fighter.Released()) << "every body released counted once";

        const int totalBefore = g_liveRecord.totalClearPoints;
        for (int32_t item : g_liveRecord.items)
            ASSERT_TRUE(item < 4 || item > 10 || item == 7 || item == 8)
                << "no bonus or character item in the bag: item " << item;
        ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneStaffRoll; }, kLimitMs,
                                  "the staff roll"))
            << testing::PrintToString(log.Entries()) << " scene " << g_sceneIndex << " cut "
            << g_cutIndex;
        ASSERT_TRUE(game.RunUntil([] { return g_staffRollStep == 1; }, kLimitMs, "the results"));
        EXPECT_NEAR(static_cast<double>(g_clearTimeMs), game.Now() - storyStart, 40.0);
        const int factor = 1 << c.difficulty;
        const int expected =
            static_cast<int>((kMaxClearTimeMs - g_clearTimeMs) / 36000 + g_enemiesDefeated) *
            factor;
        EXPECT_EQ(g_clearPoints, expected);
        total = totalBefore + expected;
        EXPECT_EQ(g_liveRecord.totalClearPoints, total);
        EXPECT_EQ(g_unlockMessageA, ThresholdMessage(totalBefore, total));
        fastClear = g_clearTimeMs < 2400000;
        EXPECT_EQ(g_unlockMessageB, fastClear ? c.difficulty + 1 : 0) << "a first fast clear";
        const int shown = game.Host().PresentCount();
        ASSERT_TRUE(game.RunUntil([&] { return game.Host().PresentCount() >= shown + 86; },
                                  kLimitMs, "the results shown"));
        game.Press('X');
        ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneTitle; }, kLimitMs,
                                  "the title after the results"));
        game.Release('X');
        ASSERT_TRUE(game.RunUntil([] { return g_titleStep == 1; }, kLimitMs, "the logos again"));
        EXPECT_EQ(log.Entries(), ExpectedScenes(c.difficulty, c.character));
        EXPECT_TRUE(game.Host().Boxes().empty()) << game.Host().Boxes().front().text;
        for (const char* path : g_saveFilePaths)
            saved.push_back(game.DataFolder().Read(path));
        EXPECT_EQ(game.Quit(), 0);
    }
    EXPECT_EQ(d3drm::LiveObjectCount(), 0);

    // The second start reads the four files the results wrote.
    GameDriver game({.difficulty = c.difficulty,
                     .screen = 0,
                     .lightmap = 0,
                     .beforeStart = [&](const testenv::ScratchDir& data, host::TestHost&) {
                         for (int n = 0; n < kRecordCount; ++n)
                             data.Write(g_saveFilePaths[n], saved[static_cast<size_t>(n)]);
                     }});
    Clock clock(game);
    clock.Pace(storyrun::kPictureMs);
    storyrun::StartStoryFromTitle(game);
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneSelect; }, kLimitMs, "select"));
    for (int n = 0; n < kRecordCount; ++n)
        EXPECT_EQ(g_characterRecords[n].totalClearPoints, total) << "record " << n;
    EXPECT_EQ(g_liveRecord.totalClearPoints, total);
    if (fastClear && c.difficulty < 2) {
        const int magic = c.difficulty == 0 ? 3 : 4;
        EXPECT_EQ(g_characterRecords[0].magicOwned[magic], 1);
        EXPECT_EQ(g_characterRecords[1].magicOwned[magic], 1);
    } else if (fastClear) {
        EXPECT_EQ(g_characterRecords[0].swordOwned[17], 1);
    }
    EXPECT_EQ(g_characterRecords[2].swordOwned[0], 0) << "character 2 stays locked";
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

// The sanitizer build runs one story: the easiest difficulty with the second character.
#if defined(__SANITIZE_ADDRESS__)
#define STORY_RUN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STORY_RUN_SANITIZED 1
#endif
#endif

#ifdef STORY_RUN_SANITIZED
const RunCase kRuns[] = {{0, 1}};
#else
const RunCase kRuns[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
#endif

INSTANTIATE_TEST_SUITE_P(Difficulties, StoryRun, testing::ValuesIn(kRuns), Describe);

}  // namespace
