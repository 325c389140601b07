#pragma once
// The game driver: runs the real program (WinMain) on the headless test host, so that a game
// test is written as a plain sequence of moves and checks.
//
//   GameDriver game({.screen = 2, .sound = 0});   // starts; returns when the game first sleeps
//   game.RunSteps(10);                            // until the 3D scene has run 10 more steps
//   game.Press(VK_UP); game.RunSteps(30); game.Release(VK_UP);
//   EXPECT_GT(g_actors[0].pos.z, 0.0f);           // the game's globals, read directly
//   const host::CapturedFrame& frame = game.LastFrame();
//   EXPECT_EQ(game.Quit(), 0);                    // Escape; returns WinMain's result
//
// Include "support/game_driver.h"; the names are in namespace testenv. Every test program of a
// folder under tests/ without a CMakeLists.txt of its own links the driver.
//
// How it works
// - Each driver installs a fresh test host (testenv::ResetPlatform), resets the game's globals
//   (ResetGameGlobals) and makes a scratch folder the current directory. The folder holds the
//   generated data set (TOLLAN_DATA_DIR): obj/ pic/ wave/ midi/ as links to its files, dat/ and
//   combo/ as copies, and dat/opt.dat written from GameOptions. GameOptions::beforeStart runs
//   after that and before WinMain: write or remove data files there (through
//   DataFolder().Write, which replaces a link instead of writing through it), queue message-box
//   answers, inject faults, connect a joystick.
// - WinMain runs on a second thread. The two threads take turns: the game thread runs only while
//   a Run call of the test waits, and stops in a host Sleep (the main loop sleeps 1 ms after every
//   scene call, so at the end of a loop turn). Between Run calls the game is stopped, so the test
//   reads and writes the game's globals and the TestHost freely and may call game functions;
//   nothing runs concurrently. RunUntil's condition is checked at the game's stops, on the game
//   thread while the test thread waits.
// - The clock is the test host's: it moves only when the game sleeps, 1 ms per main-loop turn.
//   A loop that polls the clock without sleeping (the picture scenes' frame wait) sees 1 ms pass
//   every 1,000 reads, and is stopped there like a Sleep.
// - Keys: Press/Release queue host key events; the game takes them at its next message pump, which
//   sets the key state GetKeyboardState (and so PollInput) reads and dispatches WM_KEYDOWN to the
//   window procedure (Escape, F1-F3). A held key stays down until Release.
// - Steps: a 3D scene (field, event, door) advances g_nextTickTime by 16.66 ms per step; the
//   driver counts those advances at every stop (StepsRun), so RunSteps counts real steps, also
//   across a time-base reset. In a scene that does not step, RunSteps runs into its limit.
// - Random numbers: WinMain seeds rand from the host's calendar seconds, fixed at 0 unless
//   GameOptions::calendarSeconds says otherwise: a run is repeatable.
// - Every wait is bounded. A Run call whose condition is not met within its game-time limit
//   fails the test and returns (the game stays stopped and usable). A game thread that does not
//   stop within kWallClockSeconds of real time (a loop that neither sleeps nor reads the clock)
//   fails the test and ends the process, since nothing can safely run beside it.
// - The destructor ends a game still running with Escape, as Quit does; a game that does not
//   end then fails the test and is unwound from its Sleep. Quit (Escape) runs the game's common
//   shutdown, so nothing of DirectX or Retained Mode stays alive; a game ended otherwise (the
//   window closed: Host().RequestClose(), then WaitForEnd) leaves that to the test.
// - Back-to-back drivers in one process each start from the game's program-start globals:
//   ResetGameGlobals puts every global of the game back at the bytes it held when the program
//   started, so a new global needs no reset of its own here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/test/test_host.h"
#include "support/test_env.h"
#include "win32/win32_types.h"

namespace testenv {

struct GameOptions {
    // dat/opt.dat as the options screen writes it.
    int difficulty = 1;
    int screen = 2;  // 0 320x240, 1 480x360, 2 640x480, 3 800x600
    int shadowType = 1;
    int textureType = 1;
    int lightmap = 1;
    int sound = 0;  // 1 plays sound and music
    // What the C runtime's time() returns, and so the random seed.
    int64_t calendarSeconds = 0;
    // Runs after the data folder is made and the host installed, just before WinMain.
    std::function<void(const ScratchDir& data, host::TestHost& testHost)> beforeStart = nullptr;
};

// Puts every global of the game back at its program-start value (what the picture slots still
// hold released first); a failure when that cannot be done.
void ResetGameGlobals();

class GameDriver {
public:
    // Real time a game thread gets to reach its next stop.
    // Generous: under the sanitizers a picture scene may compute for minutes between two stops.
    static constexpr int kWallClockSeconds = 600;
    // Game time Quit and the destructor give the game to end after Escape.
    static constexpr uint32_t kEndLimitMs = 10000;

    explicit GameDriver(GameOptions options = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Runs `ms` milliseconds of game time. False (and a failure) when the game ended first.
    bool RunMs(uint32_t ms);
    // Runs until the 3D scene has run `steps` more steps (at most ~2 x their time + 5 s).
    // Returns the steps run: one scene call can run several, so it may be more than asked.
    int RunSteps(int steps);
    // Runs until `done` is true at a stop (checked at every Sleep, also before the first one),
    // at most `limitMs` of game time. False (and a failure naming `what`) otherwise. `done` runs
    // on either thread, always while the other one waits.
    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs,
                  const std::string& what = "the condition");

    // Key-down and key-up events, taken at the game's next message pump.
    void Press(BYTE vk);
    void Release(BYTE vk);

    // Escape, then runs until WinMain returns; its result (-1 and a failure if it does not end).
    int Quit();
    // Runs until the game ends by itself, at most `limitMs`; WinMain's result, or -1.
    int WaitForEnd(uint32_t limitMs = kEndLimitMs);
    bool Ended() const { return ended_; }
    int ExitCode() const { return exitCode_; }

    host::TestHost& Host() { return *host_; }
    const host::CapturedFrame& LastFrame() const { return host_->LastFrame(); }
    const ScratchDir& DataFolder() const { return scratch_; }
    // The test host's clock, in milliseconds.
    uint32_t Now() const { return host_->Now(); }
    // 3D scene steps run since start.
    int64_t StepsRun() const { return stepsRun_; }

private:
    struct Baton;

    void PrepareDataFolder(const GameOptions& options);
    void RunGameThread();
    void OnGameSleep();
    void CountSteps();
    // Lets the game run until `stop` is true at one of its stops, or until it ends.
    void Resume(std::function<bool()> stop);
    bool RunToEnd(uint32_t limitMs);
    void WaitForGameStop();
    void EndGame();

    GameFolder scratch_;
    host::TestHost* host_ = nullptr;
    std::unique_ptr<Baton> baton_;
    std::function<bool()> stop_;
    double lastTimeBase_ = 0.0;
    int64_t stepsRun_ = 0;
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace testenv
