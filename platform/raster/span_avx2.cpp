// The vector span loops for processors with AVX2: sixteen pixels, one perspective step, at a
// time.
#include "raster/span.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SPAN_HARDWARE_GATHER
#define SPAN_PACK_AVX2
#define SPAN_TARGET __attribute__((target("avx2")))
constexpr int kLanes = 16;
#include "raster/span_vector.h"
#endif

namespace raster::detail {

RowsFn VectorSpanAvx2(const SpanKey& key) {
#if defined(__x86_64__) || defined(__i386__)
    return PickVectorSpan(key);
#else
    return nullptr;
#endif
}

}  // namespace raster::detail
