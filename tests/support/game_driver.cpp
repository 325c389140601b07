#include "support/game_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/winmain.h"
#include "field/field_scene.h"
#include "scenes/new_game.h"
#include "support/game_globals.h"

namespace testenv {

namespace {

namespace fs = std::filesystem;

// A clock-polling wait is taken as time passing after this many reads without a Sleep.
constexpr int kBusyWaitReads = 1000;
// Thrown from the game's Sleep to unwind a game that would not end.
struct GameAbandoned {};

std::string OptionsFile(const GameOptions& options) {
    return "[option]\ndifficulty=" + std::to_string(options.difficulty) +
           "\nscreen=" + std::to_string(options.screen) +
           "\nshadowtype=" + std::to_string(options.shadowType) +
           "\ntexturetype=" + std::to_string(options.textureType) +
           "\nlightmap=" + std::to_string(options.lightmap) +
           "\nsound=" + std::to_string(options.sound) + "\n";
}

[[noreturn]] void FailAndExit(const char* message) {
    ADD_FAILURE() << message;
    std::fprintf(stderr, "game driver: %s; the process ends here\n", message);
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

// The turn between the two threads: the game runs only while gameTurn is set.
struct GameDriver::Baton {
    std::mutex mutex;
    std::condition_variable changed;
    bool gameTurn = false;
    bool threadDone = false;
    bool abandon = false;
    std::thread thread;
};

void ResetGameGlobals() {
    // A run that ended without the common shutdown leaves its pictures in the slots.
    ResetPictureScenes();
    const std::string failure = RestoreGameGlobals();
    if (!failure.empty())
        ADD_FAILURE() << "the game's globals cannot be put back at their program-start values: "
                      << failure;
}

GameDriver::GameDriver(GameOptions options) : baton_(std::make_unique<Baton>()) {
    host_ = &ResetPlatform();
    ResetGameGlobals();
    PrepareDataFolder(options);
    host_->SetCalendarSeconds(options.calendarSeconds);
    host_->busyWaitReads = kBusyWaitReads;
    host_->EverySleep([this](host::TestHost&) {
        OnGameSleep();
        return true;
    });
    if (options.beforeStart) options.beforeStart(scratch_, *host_);
    lastTimeBase_ = g_nextTickTime;

    stop_ = [] { return true; };
    baton_->gameTurn = true;
    baton_->thread = std::thread([this] { RunGameThread(); });
    WaitForGameStop();
}

GameDriver::~GameDriver() {
    if (!ended_) EndGame();
    if (baton_->thread.joinable()) baton_->thread.join();
}

void GameDriver::PrepareDataFolder(const GameOptions& options) {
    const fs::path source = TOLLAN_DATA_DIR;
    if (!fs::is_directory(source)) {
        ADD_FAILURE() << "the generated data set is missing at " << source
                      << ": build the project first";
    } else {
        scratch_.LinkGeneratedData();
    }
    scratch_.Write("dat/opt.dat", OptionsFile(options));
}

void GameDriver::RunGameThread() {
    int result = -1;
    try {
        result = WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
    } catch (const GameAbandoned&) {
        result = -1;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "WinMain threw: " << error.what();
    }
    std::lock_guard lock(baton_->mutex);
    exitCode_ = result;
    baton_->threadDone = true;
    baton_->gameTurn = false;
    baton_->changed.notify_all();
}

// On the game thread, at every Sleep before the clock moves.
void GameDriver::OnGameSleep() {
    CountSteps();
    if (!stop_()) return;
    std::unique_lock lock(baton_->mutex);
    baton_->gameTurn = false;
    baton_->changed.notify_all();
    // The test thread always hands the turn back (its destructor ends the game); the bound only
    // keeps a test that lost its driver from hanging the process.
    if (!baton_->changed.wait_for(lock, std::chrono::seconds(kWallClockSeconds * 10),
                                  [&] { return baton_->gameTurn; })) {
        std::fprintf(stderr, "game driver: the test never resumed the game\n");
        std::_Exit(1);
    }
    if (baton_->abandon) throw GameAbandoned{};
}

void GameDriver::CountSteps() {
    const double base = g_nextTickTime;
    const double advance = base - lastTimeBase_;
    lastTimeBase_ = base;
    if (advance <= 0.0) return;
    // A step adds exactly the step length; a reset to the clock lands elsewhere.
    const double steps = std::round(advance / kFieldStepMs);
    if (steps >= 1.0 && std::fabs(advance - steps * kFieldStepMs) < 1e-6) {
        stepsRun_ += static_cast<int64_t>(steps);
    }
}

void GameDriver::Resume(std::function<bool()> stop) {
    if (ended_) return;
    stop_ = std::move(stop);
    {
        std::lock_guard lock(baton_->mutex);
        baton_->gameTurn = true;
    }
    baton_->changed.notify_all();
    WaitForGameStop();
}

void GameDriver::WaitForGameStop() {
    std::unique_lock lock(baton_->mutex);
    if (!baton_->changed.wait_for(lock, std::chrono::seconds(kWallClockSeconds),
                                  [&] { return !baton_->gameTurn; })) {
        lock.unlock();
        FailAndExit("the game thread neither slept nor ended within the wall-clock limit");
    }
    if (baton_->threadDone) {
        ended_ = true;
        lock.unlock();
        baton_->thread.join();
    }
}

bool GameDriver::RunUntil(const std::function<bool()>& done, uint32_t limitMs,
                          const std::string& what) {
    if (ended_) {
        ADD_FAILURE() << "waiting for " << what << ": the game has already ended";
        return false;
    }
    if (done()) return true;
    const uint32_t start = Now();
    bool met = false;
    Resume([&] {
        met = done();
        return met || Now() - start >= limitMs;
    });
    if (met) return true;
    if (ended_) {
        ADD_FAILURE() << "the game ended (WinMain returned " << exitCode_ << ") after "
                      << Now() - start << " ms while waiting for " << what;
    } else {
        ADD_FAILURE() << what << " was not met within " << limitMs << " ms of game time";
    }
    return false;
}

bool GameDriver::RunMs(uint32_t ms) {
    const uint32_t end = Now() + ms;
    return RunUntil([&] { return Now() == end; }, ms, "the end of " + std::to_string(ms) + " ms");
}

int GameDriver::RunSteps(int steps) {
    const int64_t start = stepsRun_;
    const auto limit = static_cast<uint32_t>(2.0 * steps * kFieldStepMs) + 5000;
    RunUntil([&] { return stepsRun_ - start >= steps; }, limit,
             std::to_string(steps) + " steps of the 3D scene (scene " +
                 std::to_string(g_sceneIndex) + ")");
    return static_cast<int>(stepsRun_ - start);
}

void GameDriver::Press(BYTE vk) {
    host_->PressKey(vk);
}

void GameDriver::Release(BYTE vk) {
    host_->ReleaseKey(vk);
}

bool GameDriver::RunToEnd(uint32_t limitMs) {
    const uint32_t start = Now();
    Resume([&] { return Now() - start >= limitMs; });
    return ended_;
}

int GameDriver::WaitForEnd(uint32_t limitMs) {
    if (ended_ || RunToEnd(limitMs)) return exitCode_;
    ADD_FAILURE() << "the game did not end within " << limitMs << " ms of game time";
    return -1;
}

int GameDriver::Quit() {
    if (ended_) return exitCode_;
    Press(VK_ESCAPE);
    if (RunToEnd(kEndLimitMs)) return exitCode_;
    ADD_FAILURE() << "the game did not end within " << kEndLimitMs << " ms after Escape";
    return -1;
}

void GameDriver::EndGame() {
    Quit();
    if (!ended_) {
        // Unwind the game from its Sleep: the test has failed, the process must go on.
        {
            std::lock_guard lock(baton_->mutex);
            baton_->abandon = true;
            baton_->gameTurn = true;
        }
        baton_->changed.notify_all();
        WaitForGameStop();
    }
}

}  // namespace testenv
