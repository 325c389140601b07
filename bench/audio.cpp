// The mixer's cost: all 25 waves playing (restarted every 100 ms) over one MIDI piece through the
// synthesizer, as a share of one core per second of audio. Run from anywhere: the generated data
// set beside the build folder is used.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/music.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "host/test/test_host.h"

namespace {

std::filesystem::path DataFolder() {
    std::error_code ignored;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return exe.parent_path().parent_path() / "data";
}

void BM_MixerWithAllWavesAndMusic(benchmark::State& state) {
    const auto data = DataFolder();
    if (!std::filesystem::exists(data / "wave")) {
        state.SkipWithError("the generated data set is missing beside the build folder");
        return;
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(data);
    host::TestHost& host = host::InstallTestHost();
    g_soundOption = 1;
    if (!InitDirectSound(nullptr) || !InitDirectMusic() || !LoadWaves() || !LoadMidis()) {
        state.SkipWithError("the sound system did not start");
        return;
    }
    PlayMusic(kMusicBoss1, 60000);
    constexpr size_t kBlock = 1024;
    constexpr size_t kTenth = host::kAudioRate / 10;
    size_t frames = 0;
    for (auto _ : state) {
        for (size_t done = 0; done < static_cast<size_t>(host::kAudioRate);) {
            if (done % kTenth < kBlock) {
                for (int id = 0; id < 25; ++id)
                    PlayWave(id);
            }
            benchmark::DoNotOptimize(host.RenderAudio(kBlock));
            done += kBlock;
            frames += kBlock;
        }
    }
    // Seconds of audio per second of work, inverted: percent of one core.
    state.counters["percent_of_core"] =
        benchmark::Counter(static_cast<double>(frames) / host::kAudioRate / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ShutdownDirectMusic();
    ShutdownDirectSound();
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_MixerWithAllWavesAndMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
