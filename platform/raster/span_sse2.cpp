// The vector span loops on the SSE2 baseline of x86-64 (and on the portable vector code of other
// processors): eight pixels at a time.
#include "raster/span.h"

#if defined(__SSE2__) && !defined(__SSE4_1__)
#include <emmintrin.h>
#define SPAN_PITCH_MADD
#define SPAN_PACK_SSE2
#endif
#define SPAN_TARGET
constexpr int kLanes = 8;
#include "raster/span_vector.h"

namespace raster::detail {

RowsFn VectorSpanSse2(const SpanKey& key) {
    return PickVectorSpan(key);
}

}  // namespace raster::detail
