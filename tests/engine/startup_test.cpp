// The program from start to exit through the headless host: start-up failures, the single
// instance, the main loop and the global keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/winmain.h"
#include "host/faults.h"
#include "run/run_state.h"
#include "scenes/title_scene.h"
#include "support/sound_files.h"
#include "support/test_env.h"

namespace {

struct Box {
    std::string text;     // code page 932, as written in the game
    std::string caption;  // code page 932
    uint32_t flags;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        scratch_.LinkGeneratedData();
        scratch_.Write("dat/opt.dat", "[option]\nscreen=2\nsound=1\n");
        for (const char* path : g_wavePaths) {
            scratch_.Write(path, soundfiles::MonoWave(soundfiles::Ramp(64)));
        }
        for (const char* path : g_midiPaths)
            scratch_.Write(path, soundfiles::OneMeasurePiece());
        // Every test ends by itself: Escape once the game has looped for a while.
        host_->At(5000, [](host::TestHost& h) { h.PressKey(VK_ESCAPE); });
        // The title waits for its frame time on the clock without sleeping.
        host_->busyWaitReads = 1000;
    }

    // Closing the window ends the program without the common shutdown, which the program may
    // leave to the system; a test must not leave its objects to the next one.
    void TearDown() override {
        ShutdownGraphics();
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    }

    int Run() { return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT); }

    void ExpectBoxes(const std::vector<Box>& expected) {
        const auto& boxes = host_->Boxes();
        ASSERT_EQ(boxes.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(boxes[i].text, cp932::ToUtf8(expected[i].text)) << "box " << i;
            EXPECT_EQ(boxes[i].caption, cp932::ToUtf8(expected[i].caption)) << "box " << i;
            EXPECT_EQ(boxes[i].flags, expected[i].flags) << "box " << i;
        }
    }

    host::TestHost* host_ = nullptr;
    testenv::GameFolder scratch_;
};

TEST_F(StartupTest, RunsToTheLoopAndEscapeEndsWithZero) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_EQ(host_->WindowTitle(), "Lets Play Game!");
    EXPECT_EQ(host_->WindowWidth(), 640);
    EXPECT_EQ(host_->WindowHeight(), 480);
    EXPECT_FALSE(host_->WindowVisible()) << "Escape hides the window";
    EXPECT_TRUE(host_->CursorVisible()) << "the shutdown shows the cursor again";
    EXPECT_EQ(g_sceneIndex, kSceneTitle) << "the title is still showing its logos";
    EXPECT_EQ(g_screenWidth, 640);
}

TEST_F(StartupTest, EachFailingStepShowsItsBoxesAfterTheShutdown) {
    struct Case {
        const char* call;
        std::vector<Box> boxes;
        bool windowCreated;
        int skip = 0;  // successful calls before the failing one
    };
    const Case cases[] = {
        {"RegisterClassA", {{"ウインドウクラスの登録に失敗しました。", "警告", MB_TOPMOST}}, false},
        {"CreateWindowExA", {{"ウインドウの作成に失敗しました。", "警告", MB_TOPMOST}}, false},
        {"DirectDrawCreate",
         {{"DirectDrawの初期化に失敗しました。", "error", MB_TOPMOST},
          {"Direct3Dの初期化に失敗しました。", "警告", MB_TOPMOST}},
         true},
        {"IDirect3DRM::CreateFrame",
         {{"基礎データの作成に失敗しました。", "警告", MB_TOPMOST}},
         true},
        {"DirectSoundCreate", {{"DirectSoundの初期化に失敗しました。", "警告", MB_TOPMOST}}, true},
        {"IDirectSound::CreateSoundBuffer",
         {{"プライマリサウンドバッファの作成に失敗しました", "", MB_TOPMOST},
          {"DirectSoundの初期化に失敗しました。", "警告", MB_TOPMOST}},
         true},
        {"CoInitialize",
         {{"CoInitialize失敗", "", MB_TOPMOST},
          {"DirectMusicの初期化に失敗しました。", "警告", MB_TOPMOST}},
         true},
        {"IDirectSound::CreateSoundBuffer",
         {{"DSOFFBUFFERの作成に失敗しました", "", MB_TOPMOST},
          {"waveの読みこみに失敗しました。", "警告", MB_TOPMOST}},
         true,
         3},
        {"IDirectSoundBuffer::Lock",
         {{"DSOFFBUFFERのロックに失敗しました", "", MB_TOPMOST},
          {"waveの読みこみに失敗しました。", "警告", MB_TOPMOST}},
         true},
        {"IDirectMusicLoader::GetObject",
         {{"GetObject失敗", "", MB_TOPMOST},
          {"midiの読みこみに失敗しました。", "警告", MB_TOPMOST}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        host_ = &testenv::ResetPlatform();
        faults::FailCall(c.call, c.skip);
        std::vector<bool> cursorShownAtBox;
        host_->onMessageBox = [&](const host::MessageBoxRecord&) {
            cursorShownAtBox.push_back(host_->CursorVisible());
        };
        EXPECT_EQ(Run(), 0);
        ExpectBoxes(c.boxes);
        if (c.windowCreated) {
            // The shutdown has run (the cursor is shown again) before the last box.
            ASSERT_FALSE(cursorShownAtBox.empty());
            EXPECT_TRUE(cursorShownAtBox.back());
        } else {
            EXPECT_FALSE(host_->WindowOpen());
        }
    }
}

TEST_F(StartupTest, SilentOptionCreatesNoSound) {
    for (const char* sound : {"0", "2"}) {
        SCOPED_TRACE(sound);
        host_ = &testenv::ResetPlatform();
        host_->At(5000, [](host::TestHost& h) { h.PressKey(VK_ESCAPE); });
        host_->busyWaitReads = 1000;
        scratch_.Write("dat/opt.dat", std::string("[option]\nsound=") + sound + "\n");
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(faults::CallCount("DirectSoundCreate"), 0);
        EXPECT_EQ(faults::CallCount("CoInitialize"), 0);
        EXPECT_EQ(faults::CallCount("mmioOpenA"), 0) << "no wave file is opened";
        EXPECT_EQ(faults::CallCount("IDirectMusicLoader::GetObject"), 0);
    }
}

TEST_F(StartupTest, MissingMidiFileEndsTheStartUp) {
    std::filesystem::remove(scratch_.Path() / "midi/boss4.mid");
    EXPECT_EQ(Run(), 0);
    ExpectBoxes({{"GetObject失敗", "", MB_TOPMOST},
                 {"midiの読みこみに失敗しました。", "警告", MB_TOPMOST}});
    EXPECT_EQ(faults::CallCount("IDirectMusicLoader::GetObject"), 11)
        << "files after it are not read";
}

TEST_F(StartupTest, SecondInstanceIsRefusedBeforeAnythingIsRegistered) {
    host_->SimulateOtherInstance("Tollan");
    EXPECT_EQ(Run(), 0);
    ExpectBoxes({{"多重起動はできません。（^^;）", "Project_Tollan", MB_OK}});
    EXPECT_EQ(faults::CallCount("RegisterClassA"), 0);
    EXPECT_FALSE(host_->WindowOpen());
}

TEST_F(StartupTest, LoopTakesEveryWaitingMessageBeforeTheNextSceneCall) {
    int sleeps = 0;
    int sleepsWhenPressed = -1;
    host_->EverySleep([&](host::TestHost& h) {
        // The keys come at the loop's sleep after a title frame (not inside the frame's wait).
        if (++sleeps >= 3 && sleepsWhenPressed < 0 && h.Now() == g_titleFrameTime) {
            h.PressKey('A');
            h.PressKey(VK_ESCAPE);
            sleepsWhenPressed = sleeps;
        }
        return true;
    });
    EXPECT_EQ(Run(), 0);
    // Escape's quit message was taken before another scene call (each is followed by a sleep).
    EXPECT_EQ(sleeps, sleepsWhenPressed);
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(StartupTest, ClosingTheWindowEndsTheLoopWithoutTheShutdown) {
    host_ = &testenv::ResetPlatform();
    host_->busyWaitReads = 1000;
    host_->At(100, [](host::TestHost& h) { h.RequestClose(); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(host_->WindowOpen());
    EXPECT_FALSE(host_->CursorVisible()) << "the shutdown did not run";
}

TEST_F(StartupTest, UnlockKeysToggleOnlyAboveTheirThresholds) {
    struct Case {
        BYTE key;
        int32_t points;
        int* flag;
        bool toggles;
    };
    const Case cases[] = {
        {VK_F2, 16000, &g_freeBattle, false},
        {VK_F2, 16001, &g_freeBattle, true},
        {VK_F3, 2000, &g_firstPersonView, false},
        {VK_F3, 2001, &g_firstPersonView, true},
    };
    constexpr LPARAM kFirstPress = 1;
    constexpr LPARAM kAutoRepeat = 1 | (LPARAM{1} << 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " points " << c.points);
        g_liveRecord.totalClearPoints = c.points;
        *c.flag = 0;
        EXPECT_EQ(MainWindowProc(nullptr, WM_KEYDOWN, c.key, kFirstPress), 0);
        EXPECT_EQ(*c.flag, c.toggles ? 1 : 0);
        MainWindowProc(nullptr, WM_KEYDOWN, c.key, kAutoRepeat);
        EXPECT_EQ(*c.flag, 0) << "an auto-repeat toggles again";
        *c.flag = 5;  // any value but 1 becomes 1
        MainWindowProc(nullptr, WM_KEYDOWN, c.key, kFirstPress);
        EXPECT_EQ(*c.flag, c.toggles ? 1 : 5);
    }
    g_liveRecord.totalClearPoints = 0;
}

TEST_F(StartupTest, OtherKeysAreSwallowedAndOtherMessagesPassedOn) {
    EXPECT_EQ(MainWindowProc(nullptr, WM_KEYDOWN, 'Q', 1), 0);
    EXPECT_EQ(MainWindowProc(nullptr, WM_KEYUP, VK_ESCAPE, 1), 0);
    EXPECT_TRUE(host_->Boxes().empty());
}

}  // namespace

namespace {

TEST(GlobalKeys, F1ActsOnlyInTheFieldOfAPracticeRun) {
    testenv::ResetPlatform();
    g_liveRecord.totalClearPoints = 50000;
    const struct {
        int scene;
        int practiceMode;
        int32_t kindAfter;
    } cases[] = {{kSceneTitle, 1, 0},
                 {kSceneField, 1, 1},
                 {kSceneEvent, 1, 0},
                 {kSceneSelect, 1, 0},
                 {kSceneField, 0, 0}};
    for (const auto& c : cases) {
        g_practiceEnemyKind = 0;
        g_sceneIndex = c.scene;
        g_practiceMode = c.practiceMode;
        EXPECT_EQ(MainWindowProc(nullptr, WM_KEYDOWN, VK_F1, 1), 0);
        EXPECT_EQ(g_practiceEnemyKind, c.kindAfter)
            << "scene " << c.scene << " practice " << c.practiceMode;
    }
    g_practiceEnemyKind = 0;
    g_practiceMode = 0;
    g_liveRecord.totalClearPoints = 0;
    g_sceneIndex = kSceneTitle;
}

TEST(GlobalKeys, F1CyclesThePracticeEnemyWithinWhatTheClearPointsUnlock) {
    testenv::ResetPlatform();
    g_sceneIndex = kSceneField;
    g_practiceMode = 1;
    const struct {
        int32_t points;
        int32_t kindBefore;
        int32_t kindAfter;
    } cases[] = {{0, 0, 0},       {4999, 0, 0},    {5000, 0, 1},    {5000, 11, 0},
                 {19999, 10, 11}, {20000, 11, 12}, {20000, 16, 0},  {30000, 18, 19},
                 {34999, 19, 0},  {35000, 19, 20}, {40000, 20, 21}, {45000, 21, 22},
                 {49999, 22, 0},  {50000, 22, 23}, {50000, 23, 0}};
    for (const auto& c : cases) {
        g_liveRecord.totalClearPoints = c.points;
        g_practiceEnemyKind = c.kindBefore;
        MainWindowProc(nullptr, WM_KEYDOWN, VK_F1, 1);
        EXPECT_EQ(g_practiceEnemyKind, c.kindAfter)
            << "points " << c.points << " from kind " << c.kindBefore;
    }
    g_practiceEnemyKind = 0;
    g_practiceMode = 0;
    g_liveRecord.totalClearPoints = 0;
    g_sceneIndex = kSceneTitle;
}

}  // namespace
