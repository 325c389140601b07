// The frame-rate meter: windows of one second while F is held, the report after the release.
#include "engine/frame_rate_meter.h"

#include <gtest/gtest.h>

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "support/test_env.h"
#include "win32/win32.h"

namespace {

class FrameRateMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        win32::ResetKeyboard();
        g_fpsMeasuring = 0;
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
    }
    void TearDown() override { ShutdownGraphics(); }

    // Renders frames every `step` ms until the clock reaches `until`.
    void FramesUntil(uint32_t until, uint32_t step) {
        while (host_->Milliseconds() < until) {
            host_->Advance(step);
            UpdateFrameRateMeter();
        }
    }

    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;
};

TEST_F(FrameRateMeterTest, ReportsTheBestAndWorstCompletedSecond) {
    win32::SetKeyDown('F', true);
    UpdateFrameRateMeter();  // starts at 0 with one frame
    FramesUntil(1000, 20);   // 50 frames in the first second
    FramesUntil(2000, 10);   // 100 in the second
    win32::SetKeyDown('F', false);
    FramesUntil(2490, 10);
    EXPECT_TRUE(host_->Boxes().empty()) << "the report waits for 500 ms into the window";
    int presents = host_->PresentCount();
    FramesUntil(2500, 10);
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, "Max = 100/sec  Min = 50/sec fps");
    EXPECT_EQ(host_->Boxes()[0].caption, "RESULT");
    EXPECT_EQ(host_->Boxes()[0].flags, MB_TOPMOST);
    EXPECT_GT(host_->PresentCount(), presents) << "the text was written onto the screen";
    EXPECT_EQ(g_fpsMeasuring, 0);
    FramesUntil(4000, 10);
    EXPECT_EQ(host_->Boxes().size(), 1u) << "idle until F is pressed again";
}

TEST_F(FrameRateMeterTest, AShortMeasurementReportsNoCompletedWindow) {
    win32::SetKeyDown('F', true);
    UpdateFrameRateMeter();
    FramesUntil(300, 10);
    win32::SetKeyDown('F', false);
    FramesUntil(600, 10);
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, "Max = 0/sec  Min = 100/sec fps");
}

TEST_F(FrameRateMeterTest, TheMinimumNeverRisesAbove100) {
    win32::SetKeyDown('F', true);
    UpdateFrameRateMeter();
    FramesUntil(2000, 5);  // 200 frames a second
    win32::SetKeyDown('F', false);
    FramesUntil(2600, 5);
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, "Max = 200/sec  Min = 100/sec fps");
}

}  // namespace
