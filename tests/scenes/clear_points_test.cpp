// The clear points of a finished story run: the time, the points, the converted items, the
// thresholds of the total with their rewards, the fast clears, and the save that follows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/options.h"
#include "run/run_state.h"
#include "scenes/save_files.h"
#include "scenes/staff_roll.h"
#include "support/test_env.h"

namespace {

class ClearPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        std::filesystem::create_directory(folder_.Path() / "dat");
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        for (int n = 0; n < kRecordCount; ++n)
            ResetCharRecord(n);
        g_playerCharacter = 0;
        g_liveRecord = g_characterRecords[0];
        g_unlockMessageA = g_unlockMessageB = g_clearPoints = 0;
        g_enemiesDefeated = 0;
        g_difficulty = 0;
        g_selectedCombo = 0;
    }
    void TearDown() override {
        std::memset(g_characterRecords, 0, sizeof g_characterRecords);
        g_liveRecord = {};
        g_difficulty = 0;
        g_enemiesDefeated = 0;
        g_selectedCombo = 0;
    }

    // A run that started at `start` and ends at `end` on the clock.
    void Finish(uint32_t start, uint32_t end) {
        g_storyStartTime = start;
        host_->SetTime(end);
        ComputeClearPoints();
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir folder_;
};

TEST_F(ClearPointsTest, TheRunsPointsFollowTheTimeLeftTheEnemiesAndTheDifficulty) {
    struct Case {
        const char* name;
        uint32_t start, end;
        int enemies, difficulty;
        uint32_t clearTime;
        int points;
    };
    const Case cases[] = {
        {"two hours exactly", 1000, 1000 + 7200000, 37, 0, 7200000, 37},
        {"longer than two hours", 0, 9000000, 37, 0, 7200000, 37},
        {"30 minutes on difficulty 1", 500, 500 + 1800000, 150, 1, 1800000, 600},
        {"a second short of two hours on difficulty 2", 0, 7199000, 0, 2, 7199000, 0},
        {"36 seconds short of two hours on difficulty 2", 0, 7164000, 3, 2, 7164000, 16},
        {"a clock that wraps during the run", 0xFFFFF000u, 0x1000u, 0, 0, 0x2000u, 199},
        {"no time at all", 4000, 4000, 0, 0, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_enemiesDefeated = c.enemies;
        g_difficulty = c.difficulty;
        Finish(c.start, c.end);
        EXPECT_EQ(g_clearTimeMs, c.clearTime);
        EXPECT_EQ(g_clearPoints, c.points);
        EXPECT_EQ(g_liveRecord.totalClearPoints, c.points);
    }
}

TEST_F(ClearPointsTest, AnUnknownDifficultyKeepsThePreviousPoints) {
    g_difficulty = 3;
    g_clearPoints = 77;
    Finish(0, 100);
    EXPECT_EQ(g_clearPoints, 77);
}

TEST_F(ClearPointsTest, BonusItemsBecomePointsAndCharacterItemsUnlockTheirCharacter) {
    const int32_t items[8] = {1, 4, 5, 6, 6, 7, 8, 2};
    std::memcpy(g_liveRecord.items, items, sizeof items);
    Finish(0, 7200000);
    EXPECT_EQ(g_clearPoints, 100 + 300 + 500 + 500);
    const int32_t left[8] = {1, 0, 0, 0, 0, 7, 8, 2};
    EXPECT_EQ(0, std::memcmp(g_liveRecord.items, left, sizeof left));
    EXPECT_EQ(g_unlockMessageB, 0);

    SetUp();
    const int32_t unlocking[8] = {9, 10, 11, 0, 0, 0, 0, 13};
    std::memcpy(g_liveRecord.items, unlocking, sizeof unlocking);
    Finish(0, 60000);  // a fast clear: its message is hidden by the item's
    EXPECT_EQ(g_unlockMessageB, 5) << "the later item's message";
    EXPECT_EQ(g_characterRecords[2].swordOwned[0], 1);
    EXPECT_EQ(g_characterRecords[3].swordOwned[0], 1);
    for (int32_t item : g_liveRecord.items)
        EXPECT_EQ(item, 0);
    EXPECT_EQ(g_liveRecord.magicOwned[3], 1) << "the fast-clear reward is given all the same";
}

TEST_F(ClearPointsTest, TheHighestThresholdCrossedGivesMessageAAndItsRewards) {
    struct Case {
        int oldTotal;
        int points;
        int newTotal;
        int messageA;
        bool meteor;
        bool ascalon;
    };
    const Case cases[] = {
        {1900, 6300, 8200, 3, true, false},   {49500, 800, 50000, 10, false, false},
        {50000, 900, 50000, 0, false, false}, {0, 1999, 1999, 0, false, false},
        {0, 2000, 2000, 1, false, false},     {19000, 1500, 20500, 2, false, false},
        {24999, 1, 25000, 6, false, true},    {11000, 20000, 31000, 2, false, true},
        {8000, 100, 8100, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldTotal) + " + " + std::to_string(c.points));
        SetUp();
        g_liveRecord.totalClearPoints = c.oldTotal;
        g_enemiesDefeated = c.points;
        Finish(0, 7200000);
        EXPECT_EQ(g_liveRecord.totalClearPoints, c.newTotal);
        EXPECT_EQ(g_unlockMessageA, c.messageA);
        EXPECT_EQ(g_liveRecord.magicOwned[5], c.meteor ? 1 : 0);
        EXPECT_EQ(g_characterRecords[1].magicOwned[5], c.meteor ? 1 : 0);
        EXPECT_EQ(g_liveRecord.swordOwned[19], c.ascalon ? 1 : 0);
        EXPECT_EQ(g_characterRecords[0].swordOwned[19], c.ascalon ? 1 : 0);
        for (const CharacterRecord& record : g_characterRecords)
            EXPECT_EQ(record.totalClearPoints, c.newTotal) << "the save shares the total";
    }
}

TEST_F(ClearPointsTest, AFastClearEarnsTheRewardOfItsDifficulty) {
    struct Case {
        const char* name;
        int difficulty;
        uint32_t clearTime;
        std::function<void()> owned;  // what the records hold before
        int messageB;
        std::function<bool()> rewarded;
    };
    auto magic = [](int k) {
        return [k] {
            return g_liveRecord.magicOwned[k] == 1 && g_characterRecords[0].magicOwned[k] == 1 &&
                   g_characterRecords[1].magicOwned[k] == 1;
        };
    };
    auto sword17 = [] {
        return g_liveRecord.swordOwned[17] == 1 && g_characterRecords[0].swordOwned[17] == 1;
    };
    auto none = [] {};
    const Case cases[] = {
        {"ice on difficulty 0", 0, 2399999, none, 1, magic(3)},
        {"holy on difficulty 1", 1, 60000, none, 2, magic(4)},
        {"the sword on difficulty 2", 2, 60000, none, 3, sword17},
        {"ice already owned by both", 0, 60000,
         [] { g_characterRecords[0].magicOwned[3] = g_characterRecords[1].magicOwned[3] = 1; }, 0,
         magic(3)},
        {"ice owned by one of the two", 0, 60000, [] { g_characterRecords[0].magicOwned[3] = 1; },
         1, magic(3)},
        {"the sword already owned", 2, 60000, [] { g_characterRecords[0].swordOwned[17] = 1; }, 0,
         sword17},
        {"40 minutes is not fast", 0, 2400000, none, 0, [magic] { return !magic(3)(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_difficulty = c.difficulty;
        c.owned();
        Finish(0, c.clearTime);
        EXPECT_EQ(g_unlockMessageB, c.messageB);
        EXPECT_TRUE(c.rewarded());
    }
}

TEST_F(ClearPointsTest, TheRunEndsWithASaveOfTheCharacterInPlay) {
    ReadSaveFiles();  // the files exist, empty
    g_playerCharacter = 1;
    g_liveRecord = g_characterRecords[1];
    g_liveRecord.items[3] = 7;
    g_selectedCombo = 2;
    g_enemiesDefeated = 300;
    Finish(0, 7200000);
    EXPECT_EQ(g_liveRecord.comboSlot, 2);
    std::memset(g_characterRecords, 0, sizeof g_characterRecords);
    g_liveRecord = {};
    g_playerCharacter = 0;
    ReadSaveFiles();
    EXPECT_EQ(g_characterRecords[1].items[3], 7);
    EXPECT_EQ(g_characterRecords[1].comboSlot, 2);
    for (const CharacterRecord& record : g_characterRecords)
        EXPECT_EQ(record.totalClearPoints, 300);
    EXPECT_TRUE(host_->Boxes().empty());
}

}  // namespace
