// The data generator: each writer on its own and the whole set, written into a scratch folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "registry.h"
#include "scratch_folder.h"

namespace {

void BM_Writer(benchmark::State& state, datagen::Writer writer) {
    bench::ScratchFolder scratch("datagen");
    datagen::Tree tree(scratch.Path());
    for (auto _ : state)
        writer.write(tree);
}

void BM_WholeSet(benchmark::State& state) {
    bench::ScratchFolder scratch("datagen");
    std::ostringstream log;
    for (auto _ : state)
        benchmark::DoNotOptimize(datagen::Generate(scratch.Path(), log));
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
