// The results texts of a finished run, drawn onto a real back buffer.
#include "scenes/results_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/hit_resolution.h"
#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "gdi/surface_dc.h"
#include "scenes/save_files.h"
#include "scenes/staff_roll.h"
#include "scenes/text_font.h"
#include "support/test_env.h"

namespace {

struct Placed {
    std::string text;  // code page 932
    int x;
    int y;
    UINT align;
};

class ResultsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        ResetResults();
    }
    void TearDown() override {
        DeleteTextFont();
        g_backSurface = nullptr;
        if (back_) back_->Release();
        if (dd_) dd_->Release();
        back_ = nullptr;
        dd_ = nullptr;
        ResetResults();
    }
    static void ResetResults() {
        g_unlockMessageA = g_unlockMessageB = 0;
        g_clearTimeMs = 0;
        g_clearPoints = g_enemiesDefeated = 0;
        g_liveRecord = {};
    }

    void StartDisplay(int width, int height) {
        g_screenWidth = width;
        g_screenHeight = height;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        ASSERT_EQ(dd_->CreateSurface(&desc, &back_, nullptr), DD_OK);
        g_backSurface = back_;
        ASSERT_NE(CreateTextFont(), nullptr);
    }

    std::vector<uint16_t> BackBuffer() const {
        ddraw::SurfaceView view;
        EXPECT_TRUE(ddraw::ViewOf(back_, view));
        std::vector<uint16_t> pixels;
        for (int y = 0; y < view.height; ++y) {
            const uint16_t* row = view.pixels + y * (view.pitchBytes / 2);
            pixels.insert(pixels.end(), row, row + view.width);
        }
        return pixels;
    }

    // The screen the placed texts make in white, with the game's font at this display size.
    std::vector<uint16_t> Expected(const std::vector<Placed>& texts) const {
        std::vector<uint16_t> pixels(static_cast<size_t>(g_screenWidth) * g_screenHeight, 0);
        HDC dc =
            gdi::CreateSurfaceDC({pixels.data(), g_screenWidth, g_screenHeight, g_screenWidth * 2});
        HFONT font = CreateFontA(g_screenWidth / 40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                 FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
        SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        for (const Placed& p : texts) {
            SetTextAlign(dc, p.align | TA_TOP);
            TextOutA(dc, p.x, p.y, p.text.c_str(), static_cast<int>(p.text.size()));
        }
        gdi::ReleaseSurfaceDC(dc);
        DeleteObject(font);
        return pixels;
    }

    // The labels and values of the 640 x 480 layout.
    static std::vector<Placed> Table(const std::string& time, const std::string& enemies,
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

    IDirectDraw* dd_ = nullptr;
    IDirectDrawSurface* back_ = nullptr;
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
    std::vector<Placed> expected = Table("   0'   0'   0", "   0", "   0", "   0");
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
