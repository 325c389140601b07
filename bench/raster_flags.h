/*
 * Filters one switch out of argv in place and applies it through raster::SetSimd before a
 * benchmark runs. RASTER_BENCHMARK_MAIN keeps the order this needs: the switch must be gone before
 * ReportUnrecognizedArguments, which would end the program on it. A file that uses the macro
 * includes benchmark/benchmark.h itself.
 */
#pragma once
// The rasteriser's command-line switch of the benchmarks: --raster_simd=none|sse2|sse41|avx2
// chooses its span loops (by default the widest the processor runs). The switch is taken out of
// the arguments before Google Benchmark reads them.
#include <cstdio>
#include <cstring>

#include "raster/raster.h"

inline bool TakeRasterFlags(int& argc, char** argv) {
    constexpr const char* kFlag = "--raster_simd=";
    const struct {
        const char* name;
        raster::Simd simd;
    } kChoices[] = {{"none", raster::Simd::kNone},
                    {"sse2", raster::Simd::kSse2},
                    {"sse41", raster::Simd::kSse41},
                    {"avx2", raster::Simd::kAvx2}};
    // Counts the arguments kept so far, with the program name at index 0 among them. It never
    // passes i, so the compaction overwrites only entries already read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* value = argv[i] + std::strlen(kFlag);
        bool chosen = false;
        for (const auto& choice : kChoices) {
            // Stays false both for an unknown name and when SetSimd turns the choice down; either
            // ends the program with exit code 1.
            if (std::strcmp(value, choice.name) == 0) chosen = raster::SetSimd(choice.simd);
        }
        if (!chosen) {
            std::fprintf(stderr, "%s: unknown or unsupported instruction set\n", argv[i]);
            return false;
        }
    }
    argc = kept;
    // Keeps argv null-terminated at its new, possibly shorter length, as main's callers expect.
    argv[argc] = nullptr;
    return true;
}

#define RASTER_BENCHMARK_MAIN()                                           \
    int main(int argc, char** argv) {                                     \
        if (!TakeRasterFlags(argc, argv)) return 1;                       \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }
