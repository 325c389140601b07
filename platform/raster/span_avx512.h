// The vector span loops for processors with AVX-512 (the F, BW, VL and DQ parts): 32 pixels,
// two perspective steps, at a time, and the texels of a group that lie close together in one
// row of the texture picked by a permutation instead of gathered.
// Compiled once a blend (SPAN_BLEND) in files the build writes, so that the blends compile side
// by side.
#pragma once
#include "raster/span.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SPAN_HARDWARE_GATHER
#define SPAN_PACK_AVX512
#define SPAN_WINDOW_FETCH
#define SPAN_TARGET __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512dq")))
constexpr int kLanes = 32;
#define SPAN_ENTRY VectorSpanAvx512
#include "raster/span_vector.h"
#endif
