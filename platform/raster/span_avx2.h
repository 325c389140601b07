// The vector span loops for processors with AVX2: sixteen pixels, one perspective step, at a
// time.
// Compiled once a blend (SPAN_BLEND) in files the build writes, so that the blends compile side
// by side.
#pragma once
#include "raster/span.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SPAN_HARDWARE_GATHER
#define SPAN_PACK_AVX2
#define SPAN_TARGET __attribute__((target("avx2")))
constexpr int kLanes = 16;
#define SPAN_ENTRY VectorSpanAvx2
#include "raster/span_vector.h"
#endif
