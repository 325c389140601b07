#pragma once
// The rasteriser's command-line switches of the benchmarks that draw, taken out of the arguments
// before Google Benchmark reads them, and stated in the context at the head of the output:
//   --threads=N       draws with N raster threads (1-8; default 1: the one-core figures, to be
//                     pinned to one core with taskset)
//   --raster_simd=S   chooses the span loops, S one of none, sse2, sse41, avx2 and avx512
//                     (default: the widest the processor runs)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "raster/raster.h"
#include "threads_flag.h"

inline const char* SimdName(raster::Simd simd) {
    switch (simd) {
        case raster::Simd::kNone:
            return "none";
        case raster::Simd::kSse2:
            return "sse2";
        case raster::Simd::kSse41:
            return "sse41";
        case raster::Simd::kAvx2:
            return "avx2";
        case raster::Simd::kAvx512:
            return "avx512";
    }
    return "?";
}

inline bool TakeRasterFlags(int& argc, char** argv) {
    int threads = 1;
    if (!TakeThreadsFlag(argc, argv, 1, threads)) return false;
    raster::SetThreadCount(threads);
    constexpr const char* kFlag = "--raster_simd=";
    const raster::Simd kChoices[] = {raster::Simd::kNone, raster::Simd::kSse2, raster::Simd::kSse41,
                                     raster::Simd::kAvx2, raster::Simd::kAvx512};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* value = argv[i] + std::strlen(kFlag);
        bool chosen = false;
        for (raster::Simd simd : kChoices) {
            if (std::strcmp(value, SimdName(simd)) == 0) chosen = raster::SetSimd(simd);
        }
        if (!chosen) {
            std::fprintf(stderr, "%s: unknown or unsupported instruction set\n", argv[i]);
            return false;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    benchmark::AddCustomContext("raster_threads", std::to_string(raster::ThreadCount()));
    benchmark::AddCustomContext("raster_simd", SimdName(raster::CurrentSimd()));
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
