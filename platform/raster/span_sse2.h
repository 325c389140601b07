// The vector span loops on the SSE2 baseline of x86-64 (and on the portable vector code of other
// processors): eight pixels at a time.
// Compiled once a blend (SPAN_BLEND) in files the build writes, so that the blends compile side
// by side.
#pragma once
#include "raster/span.h"

#if defined(__SSE2__) && !defined(__SSE4_1__)
#include <emmintrin.h>
#define SPAN_PITCH_MADD
#define SPAN_PACK_SSE2
#endif
#define SPAN_TARGET
constexpr int kLanes = 8;
#define SPAN_ENTRY VectorSpanSse2
#include "raster/span_vector.h"
