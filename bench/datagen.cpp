// The data generator: each writer on its own and the whole set, written into a scratch folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "registry.h"

namespace {

std::filesystem::path ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "datagen-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void BM_Writer(benchmark::State& state, datagen::Writer writer) {
    std::filesystem::path root = ScratchFolder();
    datagen::Tree tree(root);
    for (auto _ : state)
        writer.write(tree);
    std::filesystem::remove_all(root);
}

void BM_WholeSet(benchmark::State& state) {
    std::filesystem::path root = ScratchFolder();
    std::ostringstream log;
    for (auto _ : state)
        benchmark::DoNotOptimize(datagen::Generate(root, log));
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_WholeSet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (const datagen::Writer& writer : datagen::Writers())
        benchmark::RegisterBenchmark((std::string("BM_Writer/") + writer.name).c_str(), BM_Writer,
                                     writer)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
