// Start-up: the whole program (WinMain) on the headless host, from its start through both logos
// to the first presented frame of the title menu, on the generated data set. The host's clock
// moves only when the game sleeps, so the logos' own display time is not counted: the figure is
// the work of the start, the loading and the picture frames. One start per process (the game's
// globals are those of a fresh program): run the program several times for several figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/winmain.h"
#include "host/test/test_host.h"
#include "process_memory.h"
#include "raster/raster.h"
#include "scenes/title_scene.h"

namespace {

namespace fs = std::filesystem;

// The title scene's step that shows the menu.
constexpr int kTitleMenuStep = 2;

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// A scratch folder with the generated data set: the read-only folders linked, the ones the game
// writes (options, saves, combos) copied, so that the build's data set stays as generated.
class ScratchData {
public:
    ScratchData() {
        char name[] = "/tmp/tollan_startup_XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        path_ = name;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(TOLLAN_DATA_DIR, error)) {
            const fs::path target = path_ / entry.path().filename();
            const std::string leaf = entry.path().filename().string();
            if (leaf == "dat" || leaf == "combo") {
                fs::copy(entry.path(), target, fs::copy_options::recursive, error);
            } else {
                fs::create_directory_symlink(entry.path(), target, error);
            }
            if (error) {
                path_.clear();
                return;
            }
        }
    }
    ~ScratchData() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void BM_StartUpToTitle(benchmark::State& state) {
    ScratchData data;
    if (data.Path().empty()) {
        state.SkipWithError("the scratch copy of the generated data set could not be made");
        return;
    }
    std::error_code error;
    fs::current_path(data.Path(), error);
    for (auto _ : state) {
        host::TestHost& testHost = host::InstallTestHost();
        testHost.busyWaitReads = 1000;
        double wall = 0;
        double cpu = 0;
        int presentsAtMenu = -1;
        const double wallStart = Milliseconds(CLOCK_MONOTONIC);
        const double cpuStart = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        testHost.EverySleep([&](host::TestHost& host) {
            if (g_sceneIndex != kSceneTitle || g_titleStep != kTitleMenuStep) return true;
            if (presentsAtMenu < 0) presentsAtMenu = host.PresentCount();
            if (host.PresentCount() == presentsAtMenu) return true;
            wall = Milliseconds(CLOCK_MONOTONIC) - wallStart;
            cpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
            host.RequestClose();
            return false;
        });
        WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
        if (wall == 0) {
            state.SkipWithError("the game ended before the title menu was shown");
            break;
        }
        state.SetIterationTime(wall / 1e3);
        state.counters["cpu_ms"] = cpu;
        state.counters["rss_MiB"] = bench::StatusMiB("VmHWM:");
    }
}
BENCHMARK(BM_StartUpToTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// One raster thread, as the other one-core figures.
int main(int argc, char** argv) {
    raster::SetThreadCount(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
