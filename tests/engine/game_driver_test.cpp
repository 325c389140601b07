// The game driver: the real program on the test host, stopped at its sleeps, steered by keys and
// the clock, repeatable through the calendar seed, and ended cleanly.
#include "support/game_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/winmain.h"
#include "host/faults.h"
#include "run/run_state.h"
#include "support/game_globals.h"
#include "win32/keyboard.h"
#include "win32/timer.h"

namespace {

using testenv::GameDriver;

bool KeyDown(BYTE vk) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    return (keys[vk] & 0x80) != 0;
}

bool AllFilesLinked(const char* folder) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) continue;
        if (!entry.is_symlink() && std::filesystem::hard_link_count(entry.path()) < 2) return false;
        ++files;
    }
    return files > 0;
}

std::vector<int> RandSequence() {
    std::vector<int> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(std::rand());
    return values;
}

TEST(GameDriver, StartsInAFreshDataFolderAndStopsAtTheTitleLoop) {
    const std::filesystem::path before = std::filesystem::current_path();
    {
        GameDriver game;
        ASSERT_FALSE(game.Ended());
        EXPECT_EQ(std::filesystem::current_path(), game.DataFolder().Path());
        for (const char* folder : {"obj", "pic", "wave", "midi"}) {
            EXPECT_TRUE(AllFilesLinked(folder)) << folder << "/ is linked file by file";
        }
        EXPECT_FALSE(std::filesystem::is_symlink("dat/swd.dat")) << "dat/ is copied";
        EXPECT_TRUE(std::filesystem::is_directory("combo"));
        EXPECT_EQ(g_sceneIndex, kSceneTitle) << "the game opens on the title";
        EXPECT_EQ(g_nextTickTime, static_cast<double>(game.Now()));
        EXPECT_TRUE(game.Host().WindowOpen());
        EXPECT_TRUE(game.Host().Boxes().empty());
        EXPECT_EQ(game.Quit(), 0);
        EXPECT_TRUE(game.Ended());
        EXPECT_FALSE(game.Host().WindowVisible());
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "Escape ran the common shutdown";
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(GameDriver, OptionsReachTheGame) {
    const struct {
        testenv::GameOptions options;
        int width;
    } cases[] = {
        {{.difficulty = 0, .screen = 0, .lightmap = 0}, 320},
        {{.difficulty = 2, .screen = 3, .lightmap = 1, .sound = 1}, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        GameDriver game(c.options);
        EXPECT_EQ(g_screenWidth, c.width);
        EXPECT_EQ(g_difficulty, c.options.difficulty);
        EXPECT_EQ(g_lightmapOn, c.options.lightmap);
        EXPECT_EQ(g_soundOption, c.options.sound);
        EXPECT_EQ(game.Host().AudioRunning(), c.options.sound == 1);
        EXPECT_EQ(game.Quit(), 0);
    }
}

TEST(GameDriver, BeforeStartSeesTheDataFolderAndAStartUpFailureEndsTheConstructor) {
    GameDriver game({.beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
        EXPECT_TRUE(std::filesystem::exists(data.Path() / "dat/opt.dat"));
        faults::FailCall("IDirect3DRM::CreateFrame");
    }});
    EXPECT_TRUE(game.Ended()) << "the game ended before it first slept";
    EXPECT_EQ(game.ExitCode(), 0);
    ASSERT_EQ(game.Host().Boxes().size(), 1u);
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_EQ(d3drm::LiveObjectCount(), 0);
}

TEST(GameDriver, PressedKeysReachTheKeyStatePollInputAndTheWindowProcedure) {
    GameDriver game;
    // The title pumps messages between its frames, which are at least 17 ms apart.
    constexpr uint32_t kFrameMs = 40;
    game.Press(VK_UP);
    game.Press('X');
    EXPECT_FALSE(KeyDown(VK_UP)) << "keys are taken at the game's next message pump";
    ASSERT_TRUE(game.RunUntil([] { return KeyDown(VK_UP); }, kFrameMs, "the key state"));
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputUp | kInputX);

    game.Release(VK_UP);
    ASSERT_TRUE(game.RunUntil([] { return !KeyDown(VK_UP); }, kFrameMs, "the key's release"));
    PollInput();
    EXPECT_EQ(g_actors[0].input, kInputX) << "a held key stays down until released";

    g_liveRecord.totalClearPoints = 2001;
    game.Press(VK_F3);
    EXPECT_TRUE(game.RunUntil([] { return g_firstPersonView == 1; }, kFrameMs,
                              "F3 at the window procedure"));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(GameDriver, RunMsMovesTheClockByExactlyThatMuch) {
    GameDriver game;
    for (uint32_t ms : {0u, 1u, 17u, 250u}) {
        const uint32_t before = game.Now();
        ASSERT_TRUE(game.RunMs(ms));
        EXPECT_EQ(game.Now() - before, ms);
    }
    game.Host().SetTime(0xFFFFFFF0u);
    g_nextTickTime = 0xFFFFFFF0u;  // the field's time base moves with the clock
    ASSERT_TRUE(game.RunMs(40));
    EXPECT_EQ(game.Now(), 24u) << "across the clock's wrap";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(GameDriver, RunStepsCountsTheStepsOfThe3DSceneAcrossATimeBaseReset) {
    GameDriver game;
    // Story from the title's menu, the first character confirmed: the field.
    game.Press('X');
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneField; }, 30000, "the field"));
    game.Release('X');
    const uint32_t before = game.Now();
    const int64_t stepsBefore = game.StepsRun();
    EXPECT_EQ(game.RunSteps(10), 10);
    // The tenth step is due at 167 ms, the first whole millisecond past 10 x 16.66.
    EXPECT_EQ(game.Now() - before, 167u);

    g_nextTickTime = game.Now();  // as a scene change resets the time base
    EXPECT_EQ(game.RunSteps(3), 3);
    EXPECT_EQ(game.StepsRun() - stepsBefore, 13) << "the reset to the clock is no step";
    EXPECT_EQ(game.Quit(), 0);
}

TEST(GameDriver, AnUnmetWaitFailsWithItsReasonAndLeavesTheGameUsable) {
    GameDriver game;
    g_sceneIndex = kSceneGameOver;  // a picture scene: it runs no steps
    const struct {
        std::function<void()> wait;
        const char* message;
    } cases[] = {
        {[&] { EXPECT_EQ(game.RunSteps(2), 0); }, "2 steps of the 3D scene (scene 3)"},
        {[&] { EXPECT_FALSE(game.RunUntil([] { return false; }, 100, "the door")); },
         "the door was not met within 100 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(&failures);
            c.wait();
        }
        ASSERT_EQ(failures.size(), 1);
        EXPECT_NE(failures.GetTestPartResult(0).message(), nullptr);
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.message),
                  std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
    EXPECT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneGameOver; }, 10));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(GameDriver, ClosingTheWindowEndsTheGameWithoutTheShutdown) {
    GameDriver game;
    game.Host().RequestClose();
    EXPECT_EQ(game.WaitForEnd(), 0);
    EXPECT_FALSE(game.Host().WindowOpen());
    EXPECT_GT(d3drm::LiveObjectCount(), 0) << "the shutdown did not run";
    ShutdownGraphics();
    EXPECT_EQ(d3drm::LiveObjectCount(), 0);
}

TEST(GameDriver, TheDestructorEndsARunningGame) {
    {
        GameDriver game;
        ASSERT_TRUE(game.RunMs(5));
    }
    EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    EXPECT_TRUE(static_cast<host::TestHost&>(host::CurrentHost()).CursorVisible())
        << "Escape's shutdown ran";
}

TEST(GameDriver, AGameThatDoesNotEndOnEscapeFailsAndIsUnwound) {
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(&failures);
        GameDriver game;
        // Escape's quit message is posted to the main window: to no window, it is refused.
        g_mainWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7777));
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("after Escape"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "Escape's shutdown had run";
}

TEST(GameDriver, DriversInARowEachStartFromProgramStart) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameDriver game;
        ASSERT_FALSE(game.Ended());
        EXPECT_EQ(g_firstPersonView, 0) << "the previous run's toggle is forgotten";
        EXPECT_EQ(g_liveRecord.totalClearPoints, 0);
        EXPECT_EQ(game.Now(), 0u) << "a fresh clock";
        g_liveRecord.totalClearPoints = 2001;
        game.Press(VK_F3);
        // Taken at the message pump after the title's next frame.
        EXPECT_TRUE(game.RunUntil([] { return g_firstPersonView == 1; }, 40, "the toggle"));
        EXPECT_EQ(game.Quit(), 0);
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    }
}

TEST(GameDriver, TheResetPutsEveryGlobalOfTheGameBackAtItsProgramStartValue) {
    {
        GameDriver game;
        g_liveRecord.totalClearPoints = 2001;
        game.Press(VK_F3);
        ASSERT_TRUE(game.RunUntil([] { return g_firstPersonView == 1; }, 40, "the toggle"));
        EXPECT_EQ(game.Quit(), 0);
    }
    const auto changed = testenv::GameGlobalsChangedSinceStart();
    ASSERT_TRUE(changed.has_value()) << "the game's globals are found by their symbols";
    for (const char* name : {"g_firstPersonView", "g_liveRecord", "g_screenWidth"})
        EXPECT_NE(std::find(changed->begin(), changed->end(), name), changed->end())
            << name << " holds what the run left";
    testenv::ResetGameGlobals();
    EXPECT_EQ(testenv::GameGlobalsChangedSinceStart(), std::vector<std::string>{});
}

TEST(GameDriver, TheCalendarSecondsFixTheRandomSequence) {
    auto sequenceAt = [](int64_t seconds) {
        GameDriver game({.calendarSeconds = seconds});
        std::vector<int> values = RandSequence();
        EXPECT_EQ(game.Quit(), 0);
        return values;
    };
    const std::vector<int> first = sequenceAt(946684800);
    EXPECT_EQ(sequenceAt(946684800), first);
    EXPECT_NE(sequenceAt(946684801), first);
    EXPECT_EQ(sequenceAt(0), sequenceAt(0)) << "the default calendar is fixed too";
}

TEST(TestHostClock, AClockPollingWaitSeesOneMillisecondPassPerThousandReads) {
    host::TestHost& testHost = testenv::ResetPlatform();
    testHost.busyWaitReads = 1000;
    int sleeps = 0;
    testHost.EverySleep([&](host::TestHost&) {
        ++sleeps;
        return true;
    });
    const DWORD start = timeGetTime();
    int readsOfStart = 1;
    while (timeGetTime() == start)
        ++readsOfStart;
    EXPECT_EQ(readsOfStart, 1000);
    EXPECT_EQ(sleeps, 1) << "the passing millisecond is a Sleep";
    Sleep(1);
    EXPECT_EQ(timeGetTime(), start + 2) << "a Sleep starts the count again";
}

}  // namespace
