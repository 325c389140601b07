// The picture slots and the common frame of the picture scenes, on the started graphics.
#include "scenes/picture_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d3drm/d3drm.h"
#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "scenes/new_game.h"
#include "support/test_env.h"
#include "win32/window.h"

namespace {

const PictureName kNames[] = {"pic/title", "pic/logo_brel", "pic/logo_orvek"};

class PictureSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        ResetPictureScenes();
        g_mainWindow = nullptr;  // no window: the quit message goes to the thread's queue
        folder_.LinkGeneratedData();
        LoadOptions();
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
    }
    void TearDown() override {
        ReleasePictureSlots(kPictureSlotCount);
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0) << "every picture surface is released";
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host_->Boxes())
            texts.push_back(box.text);
        return texts;
    }

    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;
};

TEST_F(PictureSlotsTest, LoadedSlotsHoldTheirPictureItsCopyAndTheirRectangles) {
    ASSERT_TRUE(LoadPictureSlots(kNames, 3));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PictureSlot& slot = g_pictureSlots[i];
        ASSERT_NE(slot.surface, nullptr);
        ASSERT_NE(slot.backup, nullptr);
        EXPECT_EQ(slot.loaded, 1);
        ddraw::SurfaceView view;
        ASSERT_TRUE(ddraw::ViewOf(slot.surface, view));
        EXPECT_EQ(view.width, 320);
        EXPECT_EQ(view.height, 240);
        for (int r = 0; r < 240; r += 60) {
            EXPECT_EQ(std::memcmp(
                          SlotPixels(i) + r * 320,
                          reinterpret_cast<const uint8_t*>(view.pixels) + r * view.pitchBytes, 640),
                      0)
                << "row " << r;
        }
        EXPECT_EQ(slot.src[0].right, 320);
        EXPECT_EQ(slot.dst[0].bottom, 240);
        EXPECT_EQ(slot.src[1].right, g_screenWidth);
        EXPECT_EQ(slot.dst[1].bottom, g_screenHeight);
    }
    EXPECT_NE(std::memcmp(SlotPixels(1), SlotPixels(2), kPictureBytes), 0);

    IDirectDrawSurface* kept = g_pictureSlots[1].surface;
    ASSERT_TRUE(LoadPictureSlots(kNames, 3));
    EXPECT_EQ(g_pictureSlots[1].surface, kept) << "a loaded slot is not loaded again";

    ReleasePictureSlots(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_pictureSlots[i].surface, nullptr);
        EXPECT_EQ(g_pictureSlots[i].backup, nullptr);
        EXPECT_EQ(g_pictureSlots[i].loaded, 0);
    }
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(PictureSlotsTest, APictureMissingOrNotOf320By240FailsWithItsBox) {
    const std::string smallPicture = folder_.Read("pic/title_word");
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(folder_.Path() / "pic/logo_brel"); }},
        {"96 x 42", [&] { folder_.Write("pic/logo_brel", smallPicture); }},
        {"truncated", [&] { folder_.Write("pic/logo_brel", smallPicture.substr(0, 60)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = &testenv::ResetPlatform();
        ReleasePictureSlots(3);
        folder_.LinkGeneratedData();
        c.spoil();
        const int surfacesBefore = ddraw::LiveSurfaceCount();
        EXPECT_FALSE(LoadPictureSlots(kNames, 3));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Failed to ReadBmp"});
        EXPECT_EQ(host_->Boxes()[0].caption, "");
        EXPECT_EQ(host_->Boxes()[0].flags, MB_TOPMOST);
        EXPECT_EQ(g_pictureSlots[0].loaded, 1) << "the slots before stay loaded";
        EXPECT_EQ(g_pictureSlots[1].loaded, 0);
        EXPECT_EQ(g_pictureSlots[1].surface, nullptr);
        EXPECT_EQ(g_pictureSlots[2].loaded, 0);
        EXPECT_EQ(ddraw::LiveSurfaceCount(), surfacesBefore + 1) << "no surface of a bad picture";
    }
}

TEST_F(PictureSlotsTest, TheCanvasIsStretchedOverTheWholeBackBuffer) {
    ASSERT_TRUE(LoadPictureSlots(kNames, 2));
    PresentCanvas();
    ddraw::SurfaceView canvas, back;
    ASSERT_TRUE(ddraw::ViewOf(g_pictureSlots[0].surface, canvas));
    ASSERT_TRUE(ddraw::ViewOf(g_backSurface, back));
    const int scale = back.width / 320;
    for (int y : {0, 119, 239}) {
        for (int x : {0, 160, 319}) {
            EXPECT_EQ(back.pixels[(y * scale) * (back.pitchBytes / 2) + x * scale],
                      canvas.pixels[y * (canvas.pitchBytes / 2) + x])
                << x << ", " << y;
        }
    }
}

int g_stepCalls = 0;
bool CountingStep() {
    ++g_stepCalls;
    return true;
}
bool FailingStep() {
    return false;
}
bool ShutdownStep() {
    ShutdownGraphics();
    return false;
}

TEST_F(PictureSlotsTest, TheFrameRunsItsStepPresentsAndPostsTheQuitMessageOnAFailure) {
    constexpr PictureStep kSteps[] = {CountingStep, FailingStep, ShutdownStep};
    host_->SetTime(1000);
    uint32_t last = 0;
    int step = 0;
    g_stepCalls = 0;
    const int presents = host_->PresentCount();
    EXPECT_TRUE(RunPictureFrame(last, kPicturePace, kSteps, 3, step));
    EXPECT_EQ(g_stepCalls, 1);
    EXPECT_EQ(last, 1000u);
    EXPECT_EQ(host_->PresentCount(), presents + 1);
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "no quit message";

    host_->SetTime(1017);
    step = 1;
    EXPECT_TRUE(RunPictureFrame(last, kPicturePace, kSteps, 3, step));
    EXPECT_EQ(host_->PresentCount(), presents + 2) << "a failed load still shows the last frame";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);

    host_->SetTime(1034);
    step = 2;
    EXPECT_TRUE(RunPictureFrame(last, kPicturePace, kSteps, 3, step));
    EXPECT_EQ(host_->PresentCount(), presents + 2) << "nothing is presented after the shutdown";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);

    step = 7;  // outside the table: the scene starts over at its loading step
    host_->SetTime(1051);
    g_stepCalls = 0;
    EXPECT_TRUE(RunPictureFrame(last, kPicturePace, kSteps, 3, step));
    EXPECT_EQ(g_stepCalls, 1);
    EXPECT_EQ(step, 0);
}

}  // namespace

namespace {

TEST_F(PictureSlotsTest, FramesWaitForTheirPaceOnTheClockAlsoAcrossItsWrap) {
    constexpr PictureStep kSteps[] = {CountingStep};
    host_->busyWaitReads = 1000;  // the wait polls the clock without sleeping
    struct Case {
        const char* what;
        double pace;
        uint32_t last;     // the scene's last frame
        uint32_t clock;    // when the frame is called
        uint32_t frameAt;  // when its step runs
    };
    const Case cases[] = {
        {"long after the last frame: at once", kPicturePace, 0, 5000, 5000},
        {"right after it: 17 ms on", kPicturePace, 5000, 5000, 5017},
        {"16 ms after it", kPicturePace, 5000, 5016, 5017},
        {"the ending's pace: 34 ms on", kEndingPace, 5000, 5001, 5034},
        {"across the clock's wrap", kPicturePace, 0xFFFFFFF8u, 0xFFFFFFFAu, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->SetTime(c.clock);
        uint32_t last = c.last;
        int step = 0;
        g_stepCalls = 0;
        EXPECT_TRUE(RunPictureFrame(last, c.pace, kSteps, 1, step));
        EXPECT_EQ(g_stepCalls, 1);
        EXPECT_EQ(last, c.frameAt);
        EXPECT_EQ(host_->Now(), c.frameAt);
    }
}

}  // namespace
