// Start-up: the whole program (WinMain) on the headless host, from its start through both logos
// to the first presented frame of the title menu, on the generated data set. The host's clock
// moves only when the game sleeps, so the logos' own display time is not counted: the figure is
// the work of the start, the loading and the picture frames. One start per process (the game's
// globals are those of a fresh program): run the program several times for several figures.
// BM_StartUpToTitleOnSdl runs the same start on the real SDL host (its window, renderer, pictures
// shown and audio output) under the same clock; it needs a display (for example Xvfb):
// `bench_startup --benchmark_filter=OnSdl`.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/winmain.h"
#include "host/forwarding_host.h"
#include "host/sdl/sdl_host.h"
#include "host/test/test_host.h"
#include "process_memory.h"
#include "raster_flags.h"
#include "scenes/title_scene.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The title scene's step that shows the menu.
constexpr int kTitleMenuStep = 2;

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Lays the generated data set into `folder`: the read-only folders linked, the ones the game
// writes (options, saves, combos) copied, so that the build's data set stays as generated. False
// when the copy could not be made.
bool LayDataSet(const fs::path& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(TOLLAN_DATA_DIR, error)) {
        const fs::path target = folder / entry.path().filename();
        const std::string leaf = entry.path().filename().string();
        if (leaf == "dat" || leaf == "combo") {
            fs::copy(entry.path(), target, fs::copy_options::recursive, error);
        } else {
            fs::create_directory_symlink(entry.path(), target, error);
        }
        if (error) return false;
    }
    return !error;
}

double MonotonicMilliseconds() {
    return Milliseconds(CLOCK_MONOTONIC);
}

// The SDL host with the test host's clock: the time moves only when the game sleeps (or reads the
// clock 1,000 times in a row without sleeping); everything else is SDL's.
class ClockedSdlHost : public host::ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;

    // As the test host's: `action` runs on every Sleep before the clock moves, until it returns
    // false.
    void EverySleep(std::function<bool(ClockedSdlHost&)> action) { onSleep_ = std::move(action); }
    int PresentCount() const { return presents_; }
    // The monotonic clock's milliseconds when the first picture had been shown.
    double FirstPresentDone() const { return firstPresentDone_; }
    void RequestClose() { closeRequested_ = true; }

    uint32_t Milliseconds() override {
        if (++readsSinceSleep_ > 1000) Sleep(1);
        return now_;
    }
    void Sleep(uint32_t ms) override {
        readsSinceSleep_ = 0;
        if (onSleep_ && !onSleep_(*this)) onSleep_ = nullptr;
        now_ += ms;
    }
    void Present(const uint16_t* pixels, int width, int height, int pitchBytes) override {
        ForwardingHost::Present(pixels, width, height, pitchBytes);
        if (++presents_ == 1) firstPresentDone_ = MonotonicMilliseconds();
    }
    bool PollEvent(host::Event& event) override {
        if (closeRequested_) {
            closeRequested_ = false;
            event = host::Event{host::EventType::kCloseRequested, 0, false};
            return true;
        }
        return ForwardingHost::PollEvent(event);
    }

private:
    std::function<bool(ClockedSdlHost&)> onSleep_;
    uint32_t now_ = 0;
    int readsSinceSleep_ = 0;
    int presents_ = 0;
    double firstPresentDone_ = 0;
    bool closeRequested_ = false;
};

// The wall and processor time of a start, in milliseconds.
struct StartTimes {
    double wallStart = Milliseconds(CLOCK_MONOTONIC);
    double cpuStart = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    double wall = 0;
    double cpu = 0;
};

// Runs WinMain until the title menu's second frame is presented and reports the start's times and
// peak memory; false (the benchmark skipped) when the game ended before.
template <typename HostType>
bool RunStartUp(benchmark::State& state, HostType& clockedHost, StartTimes& times) {
    int presentsAtMenu = -1;
    clockedHost.EverySleep([&](HostType& host) {
        if (g_sceneIndex != kSceneTitle || g_titleStep != kTitleMenuStep) return true;
        if (presentsAtMenu < 0) presentsAtMenu = host.PresentCount();
        if (host.PresentCount() == presentsAtMenu) return true;
        times.wall = Milliseconds(CLOCK_MONOTONIC) - times.wallStart;
        times.cpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID) - times.cpuStart;
        host.RequestClose();
        return false;
    });
    WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
    if (times.wall == 0) {
        state.SkipWithError("the game ended before the title menu was shown");
        return false;
    }
    state.SetIterationTime(times.wall / 1e3);
    state.counters["cpu_ms"] = times.cpu;
    state.counters["rss_MiB"] = bench::StatusMiB("VmHWM:");
    return true;
}

// Lays the data set into `data` and makes it the current directory; false (the benchmark
// skipped) when the copy could not be made.
bool EnterScratchData(benchmark::State& state, bench::ScratchFolder& data) {
    if (!LayDataSet(data.Path())) {
        state.SkipWithError("the scratch copy of the generated data set could not be made");
        return false;
    }
    data.Enter();
    return true;
}

void BM_StartUpToTitle(benchmark::State& state) {
    bench::ScratchFolder data("startup");
    if (!EnterScratchData(state, data)) return;
    for (auto _ : state) {
        StartTimes times;
        host::TestHost& testHost = host::InstallTestHost();
        testHost.busyWaitReads = 1000;
        if (!RunStartUp(state, testHost, times)) break;
    }
}
BENCHMARK(BM_StartUpToTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpToTitleOnSdl(benchmark::State& state) {
    bench::ScratchFolder data("startup");
    if (!EnterScratchData(state, data)) return;
    for (auto _ : state) {
        StartTimes times;  // SDL's own start is part of the program's
        auto sdl = host::MakeSdlHost();
        if (!sdl) {
            state.SkipWithError("no display can be opened");
            break;
        }
        auto owned = std::make_unique<ClockedSdlHost>(std::move(sdl));
        ClockedSdlHost& clocked = *owned;
        host::InstallHost(std::move(owned));
        if (!RunStartUp(state, clocked, times)) break;
        state.counters["frames"] = clocked.PresentCount();
        state.counters["first_frame_ms"] = clocked.FirstPresentDone() - times.wallStart;
    }
}
BENCHMARK(BM_StartUpToTitleOnSdl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

RASTER_BENCHMARK_MAIN()
