// The update run copying a payload of 2,000 files (1 KB to 4 MB, about 500 MB), against `cp -r`
// of the same tree on the same disk followed by `sync`: both leave the copy on the disk. The
// headless host's Sleep does not wait, so the run's 1 ms per file (2 s in all) is not in the
// measured time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/test/test_host.h"
#include "scratch_folder.h"
#include "shell/test_backend.h"
#include "win32/module.h"
#include "winmain.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFileCount = 2000;
constexpr int kLargeFiles = 100;  // 4 MB each

// The size of payload file i: 100 files of 4 MB, the rest from 1 KB to about 100 KB.
size_t PayloadSize(int i) {
    if (i < kLargeFiles) return size_t{4} << 20;
    return 1024 + static_cast<size_t>(i % 100) * 1100;
}

class Workspace {
public:
    Workspace() : scratch_("patcher") {
        std::vector<char> bytes(size_t{4} << 20);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + 7);
        for (int i = 0; i < kFileCount; ++i) {
            fs::path file = Root() / "dist/data" / ("dir" + std::to_string(i % 20)) /
                            ("sub" + std::to_string(i % 7)) / ("file" + std::to_string(i));
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(PayloadSize(i)));
        }
        std::ofstream(Root() / "update.ini")
            << "[ApplicationInfo]\nname=Bench\nbasename=game.exe\nnewversion=2\noldversion=1\n";
        ResetTarget();
    }
    const fs::path& Root() const { return scratch_.Path(); }
    fs::path Target() const { return Root() / "game"; }
    // Also puts everything written so far on the disk, so that a measured run flushes its own
    // writes only.
    void ResetTarget() const {
        fs::remove_all(Target());
        fs::remove_all(Root() / "copy");
        fs::create_directories(Target());
        std::ofstream(Target() / "game.exe") << "game";
        ::sync();
    }

private:
    bench::ScratchFolder scratch_;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

void UpdateRun(benchmark::State& state) {
    Workspace& work = TheWorkspace();
    fs::current_path(work.Root());
    win32::SetModuleFileNameOverride((work.Root() / "dist/patcher").string());
    for (auto _ : state) {
        state.PauseTiming();
        work.ResetTarget();
        host::TestHost& host = host::InstallTestHost();
        shell::TestBackend& backend = shell::InstallTestBackend();
        host.QueueAnswer(host::MessageBoxAnswer::kYes);
        backend.QueueFolder(work.Target().string());
        state.ResumeTiming();
        WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
        state.PauseTiming();
        if (host.Boxes().size() != 2) state.SkipWithError("the run did not complete");
        state.ResumeTiming();
    }
}
BENCHMARK(UpdateRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void CopyRecursively(benchmark::State& state) {
    Workspace& work = TheWorkspace();
    // The copy is on the disk when `sync` returns, as each file of the update run is when its
    // copy returns.
    std::string command = "cp -r '" + (work.Root() / "dist/data").string() + "' '" +
                          (work.Root() / "copy").string() + "' && sync";
    for (auto _ : state) {
        state.PauseTiming();
        work.ResetTarget();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp -r or sync failed");
    }
}
BENCHMARK(CopyRecursively)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
