// The vector span loops for processors with SSE4.1: eight pixels at a time, with its wider
// choice of 16- and 32-bit operations.
// Compiled once a blend (SPAN_BLEND) in files the build writes, so that the blends compile side
// by side.
#pragma once
#include "raster/span.h"

#if defined(__x86_64__) || defined(__i386__)
#include <smmintrin.h>
#define SPAN_PACK_SSE41
#define SPAN_TARGET __attribute__((target("sse4.1")))
constexpr int kLanes = 8;
#define SPAN_ENTRY VectorSpanSse41
#include "raster/span_vector.h"
#endif
