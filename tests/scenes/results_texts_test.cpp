// The results texts of a finished run, drawn onto a real back buffer.
#include "scenes/results_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/text_font.h"
#include "gdi/surface_dc.h"
#include "run/run_state.h"
#include "scenes/staff_roll.h"
#include "support/test_env.h"
#include "support/text_screen.h"

namespace {

using textscreen::Text;

class ResultsTextTest : public textscreen::TextScreenTest {
protected:
    void SetUp() override {
        TextScreenTest::SetUp();
        ResetResults();
    }
    void TearDown() override {
        TextScreenTest::TearDown();
        ResetResults();
    }
    static void ResetResults() {
        g_unlockMessageA = g_unlockMessageB = 0;
        g_clearTimeMs = 0;
        g_clearPoints = g_enemiesDefeated = 0;
        g_liveRecord = {};
    }

    // The screen the placed texts make in white, with the game's font at this display size.
    std::vector<uint16_t> Expected(const std::vector<Text>& texts) const {
        return TextScreenTest::Expected(texts, {});
    }

    // The labels and values of the 640 x 480 layout.
    static std::vector<Text> Table(const std::string& time, const std::string& enemies,
                                   const std::string& points, const std::string& total) {
        return {
            {"クリアタイム", 80, 80, TA_LEFT},
            {"倒した敵の数", 80, 96, TA_LEFT},
            {"クリアポイント", 80, 112, TA_LEFT},
            {"トータルクリアポイント", 80, 144, TA_LEFT},
            {time, 320, 80, TA_RIGHT},
            {enemies, 320, 96, TA_RIGHT},
            {points, 320, 112, TA_RIGHT},
            {total, 320, 144, TA_RIGHT},
        };
    }
};

TEST(ClearTimeText, HoursMinutesAndSecondsArePaddedToFourAndJoinedByApostrophes) {
    const struct {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {3723456, "   1'   2'   3"}, {7200000, "   2'   0'   0"},     {0, "   0'   0'   0"},
        {59999, "   0'   0'  59"},   {4294967295u, "  93'   2'  47"},  // hours are taken modulo 100
    };
    for (const auto& c : cases) {
        char text[256];
        FormatClearTime(c.ms, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.ms;
    }
}

TEST_F(ResultsTextTest, At640x480TheValuesEndMidScreenBesideTheirLabels) {
    StartDisplay(640, 480);
    g_clearTimeMs = 3723456;
    g_enemiesDefeated = 150;
    g_clearPoints = 600;
    g_liveRecord.totalClearPoints = 12345;
    DrawResultsText();
    EXPECT_EQ(BackBuffer(), Expected(Table("   1'   2'   3", " 150", " 600", "12345")))
        << "no message when both numbers are 0";
}

TEST_F(ResultsTextTest, TheUnlockMessagesAreCentredUnderTheResults) {
    StartDisplay(640, 480);
    g_unlockMessageA = 3;
    g_unlockMessageB = 4;
    DrawResultsText();
    std::vector<Text> expected = Table("   0'   0'   0", "   0", "   0", "   0");
    expected.push_back({"メテオの魔法を修得しました。", 320, 384, TA_CENTER});
    expected.push_back({"プレイヤーセレクト時に上を押すと･･･", 320, 400, TA_CENTER});
    EXPECT_EQ(BackBuffer(), Expected(expected));
}

TEST_F(ResultsTextTest, MessageNumbersOutsideTheTablesShowNothing) {
    StartDisplay(640, 480);
    g_unlockMessageA = 11;
    g_unlockMessageB = -1;
    DrawResultsText();
    EXPECT_EQ(BackBuffer(), Expected(Table("   0'   0'   0", "   0", "   0", "   0")));
}

TEST_F(ResultsTextTest, EveryMessageFitsItsSlot) {
    for (const auto& message : g_unlockMessagesA) {
        EXPECT_LT(strnlen(message, kUnlockMessageABytes), size_t{kUnlockMessageABytes});
        EXPECT_GT(strnlen(message, kUnlockMessageABytes), 0u);
    }
    for (const auto& message : g_unlockMessagesB)
        EXPECT_LT(strnlen(message, kUnlockMessageBBytes), size_t{kUnlockMessageBBytes});
    EXPECT_STREQ(g_unlockMessagesA[4],
                 "プラクティスでＦ２キーを押すとフリーバトルができるようになりました。");
}

}  // namespace
