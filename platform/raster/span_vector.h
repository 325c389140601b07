// The vector span loop: kLanes pixels at a time, specialised per state so that the loop tests
// nothing the span already knows. It reproduces the general loop's arithmetic exactly, channel by
// channel on 16-bit lanes. A source file includes it once, for one instruction set and one blend,
// after defining SPAN_TARGET (the target attribute of its functions), kLanes, SPAN_BLEND and
// SPAN_ENTRY (the set's entry, made here for that blend); everything else lands in that file's
// anonymous namespace, so that no function compiled for a wider instruction set can stand in for
// a narrower one.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "raster/span.h"

// Vectors of 32 bytes and more are passed between functions of this file only, always with the
// same target: the ABI notes about them do not apply. (The compiler reports them at the end of
// the file, so the setting stays for the rest of it.)
#pragma GCC diagnostic ignored "-Wpsabi"

// The helpers are forced inline so that whole groups unroll; sanitizer builds, whose checks
// would make every one of the many span loops huge, leave inlining to the compiler.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SPAN_INLINE SPAN_TARGET inline
#else
#define SPAN_INLINE SPAN_TARGET __attribute__((always_inline)) inline
#endif

namespace raster::detail {
namespace {

enum class Tex { kNone, kNearest, kBilinear };

#if defined(SPAN_HARDWARE_GATHER)
constexpr bool kHardwareGather = true;
#else
constexpr bool kHardwareGather = false;
#endif

using U16 = uint16_t __attribute__((vector_size(kLanes * 2)));
using S16 = int16_t __attribute__((vector_size(kLanes * 2)));  // comparison masks
constexpr int kHalf = kLanes / 2;
using U16Half = uint16_t __attribute__((vector_size(kHalf * 2)));

// 32-bit lanes as two registers of the instruction set's width (a vector type twice that wide
// would be split by the compiler through memory).
template <typename E>
struct HalfOf;
template <>
struct HalfOf<int32_t> {
    typedef int32_t Type __attribute__((vector_size(kHalf * 4)));
};
template <>
struct HalfOf<uint32_t> {
    typedef uint32_t Type __attribute__((vector_size(kHalf * 4)));
};

template <typename E>
struct Wide {
    using Half = typename HalfOf<E>::Type;
    Half lo, hi;
};
using I32 = Wide<int32_t>;
using U32 = Wide<uint32_t>;

struct Channels {
    U16 r, g, b;
};

template <typename E>
SPAN_INLINE Wide<E> operator+(const Wide<E>& a, const Wide<E>& b) {
    return {a.lo + b.lo, a.hi + b.hi};
}
template <typename E>
SPAN_INLINE Wide<E> operator+(const Wide<E>& a, E b) {
    return {a.lo + b, a.hi + b};
}
template <typename E>
SPAN_INLINE Wide<E> operator-(const Wide<E>& a, E b) {
    return {a.lo - b, a.hi - b};
}
template <typename E>
SPAN_INLINE Wide<E> operator*(const Wide<E>& a, E b) {
    return {a.lo * b, a.hi * b};
}
template <typename E>
SPAN_INLINE Wide<E> operator&(const Wide<E>& a, E b) {
    return {a.lo & b, a.hi & b};
}
template <typename E>
SPAN_INLINE Wide<E> operator>>(const Wide<E>& a, int b) {
    return {a.lo >> b, a.hi >> b};
}
template <typename E>
SPAN_INLINE Wide<E>& operator+=(Wide<E>& a, E b) {
    a.lo += b;
    a.hi += b;
    return a;
}

// Texture coordinates step in unsigned lanes, so that lanes past the end of a short chunk wrap
// around instead of overflowing; the lanes that are drawn hold the exact values.
SPAN_INLINE I32 Signed(const U32& v) {
    return {(I32::Half)v.lo, (I32::Half)v.hi};
}

template <typename E, size_t... I>
SPAN_INLINE Wide<E> LaneIndexes(std::index_sequence<I...>) {
    return {typename Wide<E>::Half{static_cast<E>(I)...},
            typename Wide<E>::Half{static_cast<E>(I + kHalf)...}};
}

// 0, 1, 2, ... across the lanes.
template <typename E>
SPAN_INLINE Wide<E> Lane() {
    return LaneIndexes<E>(std::make_index_sequence<kHalf>{});
}

template <size_t... I>
SPAN_INLINE U16 Concatenate(U16Half lo, U16Half hi, std::index_sequence<I...>) {
    return __builtin_shufflevector(lo, hi, I...);
}

#if defined(SPAN_PACK_AVX512)
// The word indexes that pick the low (even) and the high (odd) half of every 32-bit lane of two
// registers.
template <size_t... I>
constexpr U16 WordIndexes(int first, std::index_sequence<I...>) {
    return U16{static_cast<uint16_t>(2 * I + first)...};
}
constexpr U16 kEvenWords = WordIndexes(0, std::make_index_sequence<kLanes>{});
constexpr U16 kOddWords = WordIndexes(1, std::make_index_sequence<kLanes>{});
#endif

template <typename E>
SPAN_INLINE U16 Narrow(const Wide<E>& v);

// Every lane, each known to lie in 0..65535, as 16 bits: with the instruction set's unsigned
// saturating pack where it has one.
template <typename E>
SPAN_INLINE U16 NarrowSmall(const Wide<E>& v) {
#if defined(SPAN_PACK_AVX512)
    return Narrow(v);
#elif defined(SPAN_PACK_AVX2)
    // The pack interleaves the halves per 128 bits; the permutation puts them back in order.
    return (U16)_mm256_permute4x64_epi64(_mm256_packus_epi32((__m256i)v.lo, (__m256i)v.hi), 0xD8);
#elif defined(SPAN_PACK_SSE41)
    return (U16)_mm_packus_epi32((__m128i)v.lo, (__m128i)v.hi);
#else
    return Concatenate(__builtin_convertvector(v.lo, U16Half),
                       __builtin_convertvector(v.hi, U16Half), std::make_index_sequence<kLanes>{});
#endif
}

// The low 16 bits of every lane.
template <typename E>
SPAN_INLINE U16 Narrow(const Wide<E>& v) {
#if defined(SPAN_PACK_AVX512)
    return (U16)_mm512_permutex2var_epi16((__m512i)v.lo, (__m512i)kEvenWords, (__m512i)v.hi);
#elif defined(SPAN_PACK_AVX2) || defined(SPAN_PACK_SSE41)
    return NarrowSmall(v & static_cast<E>(0xFFFF));
#else
    return Concatenate(__builtin_convertvector(v.lo, U16Half),
                       __builtin_convertvector(v.hi, U16Half), std::make_index_sequence<kLanes>{});
#endif
}

// The high 16 bits of every lane.
template <typename E>
SPAN_INLINE U16 HighHalves(const Wide<E>& v) {
#if defined(SPAN_PACK_AVX512)
    return (U16)_mm512_permutex2var_epi16((__m512i)v.lo, (__m512i)kOddWords, (__m512i)v.hi);
#else
    return NarrowSmall(v >> 16);
#endif
}

// Every lane, clamped to 0..65535, as 16 bits.
SPAN_INLINE U16 NarrowClamped(const I32& v) {
#if defined(SPAN_PACK_AVX512)
    // The pack interleaves the halves per 128 bits; the permutation puts them back in order.
    const __m512i packed = _mm512_packus_epi32((__m512i)v.lo, (__m512i)v.hi);
    // (The zero-masked form, given every lane: the plain one leaves its source unset.)
    return (U16)_mm512_maskz_permutexvar_epi64(__mmask8{0xFF},
                                               _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), packed);
#elif defined(SPAN_PACK_AVX2) || defined(SPAN_PACK_SSE41)
    return NarrowSmall(v);  // the pack saturates
#elif defined(SPAN_PACK_SSE2)
    // The signed saturating pack, about the middle of the range, is the unsigned one.
    const __m128i middle = _mm_set1_epi32(32768);
    const __m128i packed =
        _mm_packs_epi32(_mm_sub_epi32((__m128i)v.lo, middle), _mm_sub_epi32((__m128i)v.hi, middle));
    return (U16)_mm_xor_si128(packed, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
#else
    const I32::Half zero{}, most = zero + 65535;
    const I32::Half lo = v.lo < zero ? zero : (v.lo > most ? most : v.lo);
    const I32::Half hi = v.hi < zero ? zero : (v.hi > most ? most : v.hi);
    return NarrowSmall(I32{lo, hi});
#endif
}

using F32Half = float __attribute__((vector_size(kHalf * 4)));

// DepthCode of every lane of one half, before the clamp, from the fixed-point depth left before
// the back plane (kDepthFixedFar - z).
SPAN_INLINE I32::Half DepthCodeHalf(U32::Half left) {
    const I32::Half half = (I32::Half)(left >> 1);
    const U32::Half bits = (U32::Half) __builtin_convertvector(half, F32Half);
    return kDepthCodeNear - (I32::Half)(bits >> kDepthMantissaShift);
}

// The z-buffer values of fixed-point depths, given as the depth left before the back plane, as
// DepthCode computes them.
SPAN_INLINE U16 DepthCodes(const U32& left) {
    return NarrowClamped(I32{DepthCodeHalf(left.lo), DepthCodeHalf(left.hi)});
}

// a - b per lane, 0 where b is the larger.
SPAN_INLINE U16 SubtractSaturated(U16 a, U16 b) {
#if defined(SPAN_PACK_AVX512)
    return (U16)_mm512_subs_epu16((__m512i)a, (__m512i)b);
#elif defined(SPAN_PACK_AVX2)
    return (U16)_mm256_subs_epu16((__m256i)a, (__m256i)b);
#elif defined(SPAN_PACK_SSE41) || defined(SPAN_PACK_SSE2)
    return (U16)_mm_subs_epu16((__m128i)a, (__m128i)b);
#else
    return a > b ? a - b : U16{};
#endif
}

// DepthPasses of every lane: the code at most kDepthSlack behind the stored one.
SPAN_INLINE S16 Passes(U16 code, U16 stored) {
    const U16 behind = SubtractSaturated(code, stored);
    return SubtractSaturated(behind, U16{} + static_cast<uint16_t>(kDepthSlack)) == U16{};
}

template <size_t... I>
SPAN_INLINE U16 LaneIndexes16(std::index_sequence<I...>) {
    return U16{static_cast<uint16_t>(I)...};
}

// Loads and stores of a group: kWhole when memory for all lanes exists (the row goes on past the
// group; pixels beyond the span are written back as they were read), else the first n only
// (n below the lane count), with masked loads and stores where the instruction set has them.
template <bool kWhole>
SPAN_INLINE U16 Load(const uint16_t* p, int n) {
    U16 v{};
    if constexpr (kWhole) {
        std::memcpy(&v, p, sizeof(v));
    } else {
#if defined(SPAN_PACK_AVX512)
        v = (U16)_mm512_maskz_loadu_epi16((__mmask32{1} << n) - 1, p);
#else
        for (int i = 0; i < n; ++i)
            v[i] = p[i];
#endif
    }
    return v;
}

template <bool kWhole>
SPAN_INLINE void Store(uint16_t* p, U16 v, int n) {
    if constexpr (kWhole) {
        std::memcpy(p, &v, sizeof(v));
    } else {
#if defined(SPAN_PACK_AVX512)
        _mm512_mask_storeu_epi16(p, (__mmask32{1} << n) - 1, (__m512i)v);
#else
        for (int i = 0; i < n; ++i)
            p[i] = v[i];
#endif
    }
}

// The texels at `index`, every lane (kLow: the lower half of the lanes only, the others zero):
// indexes are wrapped into the texture even for lanes past the span.
template <bool kLow>
SPAN_INLINE U16 Gather(const uint16_t* texels, const I32& index) {
    constexpr int kRead = kLow ? kHalf : kLanes;
    int32_t lanes[kLanes];
    std::memcpy(lanes, &index.lo, sizeof(index.lo));
    std::memcpy(lanes + kHalf, &index.hi, sizeof(index.hi));
    U16 out{};
    for (int i = 0; i < kRead; ++i)
        out[i] = texels[lanes[i]];
    return out;
}

template <size_t... I>
SPAN_INLINE U32::Half PairsOf(const uint16_t* texels, const I32::Half& index,
                              std::index_sequence<I...>) {
    auto pair = [texels](int32_t i) {
        uint32_t p;
        std::memcpy(&p, texels + i, sizeof(p));
        return p;
    };
    return U32::Half{pair(index[I])...};
}

#if defined(SPAN_HARDWARE_GATHER) && defined(SPAN_PACK_AVX512)
// The 32-bit words at `index` (in texels) of every lane. The masked form, given every lane: the
// plain one leaves its source unset.
SPAN_INLINE U32::Half GatherWords(const uint16_t* texels, const I32::Half& index) {
    return (U32::Half)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), __mmask16{0xFFFF},
                                                  (__m512i)index, texels, 2);
}
#endif

// The texel at each index in the low half of a lane and the next one in the high half; the
// caller makes sure that the next one exists. kLow reads the lower half of the lanes only and
// leaves the others zero: the group's last pixels lie there.
template <bool kLow>
SPAN_INLINE U32 GatherPairs(const uint16_t* texels, const I32& index) {
#if defined(SPAN_HARDWARE_GATHER) && defined(SPAN_PACK_AVX512)
    const U32::Half lo = GatherWords(texels, index.lo);
    if constexpr (kLow) return {lo, U32::Half{}};
    return {lo, GatherWords(texels, index.hi)};
#elif defined(SPAN_HARDWARE_GATHER)
    const int* base = reinterpret_cast<const int*>(texels);
    const U32::Half lo = (U32::Half)_mm256_i32gather_epi32(base, (__m256i)index.lo, 2);
    if constexpr (kLow) return {lo, U32::Half{}};
    return {lo, (U32::Half)_mm256_i32gather_epi32(base, (__m256i)index.hi, 2)};
#else
    const U32::Half lo = PairsOf(texels, index.lo, std::make_index_sequence<kHalf>{});
    if constexpr (kLow) return {lo, U32::Half{}};
    return {lo, PairsOf(texels, index.hi, std::make_index_sequence<kHalf>{})};
#endif
}

// Whether any lane of `v` is not zero.
SPAN_INLINE bool AnyNonZero(U16 v) {
#if defined(SPAN_PACK_AVX512)
    return _mm512_test_epi16_mask((__m512i)v, (__m512i)v) != 0;
#elif defined(SPAN_PACK_AVX2)
    return !_mm256_testz_si256((__m256i)v, (__m256i)v);
#elif defined(SPAN_PACK_SSE41)
    return !_mm_testz_si128((__m128i)v, (__m128i)v);
#else
    uint64_t words[sizeof(v) / 8];
    std::memcpy(words, &v, sizeof(v));
    uint64_t any = 0;
    for (uint64_t w : words)
        any |= w;
    return any != 0;
#endif
}

// Whether any lane of `v` (kLow: of its lower half) equals `value`.
template <bool kLow>
SPAN_INLINE bool AnyEqual(const I32& v, int32_t value) {
    I32::Half equal = v.lo == value;
    if constexpr (!kLow) equal |= v.hi == value;
    return AnyNonZero((U16)equal);
}

// Row numbers times the pitch. Without a 32-bit multiply (SSE2) it is a 16-bit multiply-add of
// the row, less than 32768, by the pitch, also less than 32768 (the set-up checks both).
SPAN_INLINE I32 TimesPitch(const I32& row, int pitch) {
#if defined(SPAN_PITCH_MADD)
    auto madd = [pitch](I32::Half half) {
        return (I32::Half)_mm_madd_epi16((__m128i)half, _mm_set1_epi32(pitch));
    };
    return {madd(row.lo), madd(row.hi)};
#else
    return row * pitch;
#endif
}

SPAN_INLINE Channels Unpack(U16 p) {
    return {p >> 11, (p >> 5) & 63, p & 31};
}

SPAN_INLINE U16 PackChannels(const Channels& c) {
    return (c.r << 11) | (c.g << 5) | c.b;
}

SPAN_INLINE U16 Min(U16 a, U16 b) {
    return a < b ? a : b;
}

// a * (32 - f) + b * f over 32, for f in 0..32 and channels of up to 6 bits. That sum is
// 32 * a + (b - a) * f, so the quotient is a plus (b - a) * f over 32 rounded down: one
// multiplication in place of two.
SPAN_INLINE U16 Lerp(U16 a, U16 b, U16 f) {
    const S16 change = (S16)(b - a) * (S16)f;
    return a + (U16)(change >> 5);
}

SPAN_INLINE Channels Lerp(const Channels& a, const Channels& b, U16 f) {
    return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f)};
}

// a * b / (2^bits - 1), exact at the ends.
template <int kBits>
SPAN_INLINE U16 MulChannel(U16 a, U16 b) {
    U16 x = a * b;
    return (x + (x >> kBits) + 1) >> kBits;
}

// The perspective step of PerspectiveStep, four chunks at a time, a chunk a lane: the same
// operations on the same values, lane by lane. The texture coordinates at a chunk's start are
// those of the previous chunk's end whenever that end was usable, so one division per chunk
// boundary serves both. (Blocks of 8 or 16 chunks draw long spans faster with AVX-512 but the
// short spans of a room of small triangles slower.)
constexpr int kBlockChunks = 4;
using FB = float __attribute__((vector_size(kBlockChunks * 4)));
using IB = int32_t __attribute__((vector_size(kBlockChunks * 4)));
using F4 = float __attribute__((vector_size(16)));
constexpr auto kBlockLanes = std::make_index_sequence<kBlockChunks>{};

struct ChunkBlock {
    int32_t u[kBlockChunks], v[kBlockChunks], du[kBlockChunks], dv[kBlockChunks];
};

// x in every lane. (Adding x to a zero vector is not the same: it turns -0 into +0, so the
// compiler must keep the addition.)
template <size_t... I>
SPAN_INLINE FB SplatOf(float x, std::index_sequence<I...>) {
    return FB{((void)I, x)...};
}
SPAN_INLINE FB Splat(float x) {
    return SplatOf(x, kBlockLanes);
}

// `mask` is a comparison's result, all bits set or clear per lane: a blend where the instruction
// set has one.
SPAN_INLINE FB Select(IB mask, FB a, FB b) {
    return mask ? a : b;
}

// x in the first lane, then the lanes of v but its last.
template <size_t... I>
SPAN_INLINE FB ShiftInOf(float x, FB v, std::index_sequence<I...>) {
    return __builtin_shufflevector(Splat(x), v, (I == 0 ? 0 : kBlockChunks + I - 1)...);
}
SPAN_INLINE FB ShiftIn(float x, FB v) {
    return ShiftInOf(x, v, kBlockLanes);
}

// The lanes of v but its first, then x.
template <size_t... I>
SPAN_INLINE FB ShiftOutOf(FB v, float x, std::index_sequence<I...>) {
    return __builtin_shufflevector(v, Splat(x), (I + 1)...);
}
SPAN_INLINE FB ShiftOut(FB v, float x) {
    return ShiftOutOf(v, x, kBlockLanes);
}

// Of two vectors of chunks that hold four floats a chunk, side by side: component kLow of each
// chunk in the lower half of the lanes, component kHigh of each in the upper half.
template <int kLow, int kHigh, size_t... I>
SPAN_INLINE FB ComponentsOf(FB a, FB b, std::index_sequence<I...>) {
    constexpr size_t kHalfBlock = kBlockChunks / 2;
    return __builtin_shufflevector(
        a, b, (I < kHalfBlock ? 4 * I + kLow : 4 * (I - kHalfBlock) + kHigh)...);
}
template <int kLow, int kHigh>
SPAN_INLINE FB Components(FB a, FB b) {
    return ComponentsOf<kLow, kHigh>(a, b, kBlockLanes);
}

// The lower halves of a and b (kUpper: their upper halves) one after the other.
template <bool kUpper, size_t... I>
SPAN_INLINE FB HalvesOf(FB a, FB b, std::index_sequence<I...>) {
    constexpr size_t kHalfBlock = kBlockChunks / 2;
    constexpr size_t kFrom = kUpper ? kHalfBlock : 0;
    return __builtin_shufflevector(a, b, (I < kHalfBlock ? I + kFrom : I + kHalfBlock + kFrom)...);
}
template <bool kUpper>
SPAN_INLINE FB Halves(FB a, FB b) {
    return HalvesOf<kUpper>(a, b, kBlockLanes);
}

template <size_t... I>
SPAN_INLINE IB BlockLaneOf(std::index_sequence<I...>) {
    return IB{static_cast<int32_t>(I)...};
}

// 1 / w at a boundary, 1/w taken as at least 1e-12 as the scalar step does.
SPAN_INLINE FB Reciprocal(FB iw) {
    const FB least = FB{} + 1e-12f;
    return (FB{} + 1.0f) / Select(iw > least, iw, least);
}

SPAN_INLINE FB FloorFast(FB x) {
    const FB whole = __builtin_convertvector(__builtin_convertvector(x, IB), FB);
    const FB floored = Select(whole > x, whole - 1.0f, whole);
    const IB magnitude = (IB)x & 0x7FFFFFFF;
    return Select((FB)magnitude < 8388608.0f, floored, x);
}

SPAN_INLINE IB Finite(FB x) {
    const IB magnitude = (IB)x & 0x7FFFFFFF;
    return (FB)magnitude <= 3.40282347e38f;
}

class PerspectiveBlocks {
public:
    PerspectiveBlocks() = default;
    SPAN_INLINE PerspectiveBlocks(const TriangleSetup& s, const TextureSampler& sampler, float uw,
                                  float vw, float iw)
        : s_(&s), sampler_(&sampler), uw_(uw), vw_(vw), iw_(iw) {}

    // The coordinates of the next chunks of a span with `remaining` pixels left; the number of
    // chunks filled.
    SPAN_INLINE int Next(int remaining, ChunkBlock& out) {
        // u/w, v/w and 1/w side by side, stepped from chunk end to chunk end as the scalar step
        // adds them; a row of `ends` a chunk. Lanes past the block's chunks hold 0.
        const F4 steps = {s_->uw.dx, s_->vw.dx, s_->iw.dx, 0.0f};
        const F4 wholeSteps = steps * static_cast<float>(kSpanStep);
        const float startUw = uw_, startVw = vw_, startIw = iw_;
        F4 at = {uw_, vw_, iw_, 0.0f};
        alignas(64) float ends[kBlockChunks][4] = {};
        int chunks = 0, last = kSpanStep;
        for (; chunks < kBlockChunks && remaining > 0; ++chunks) {
            last = remaining < kSpanStep ? remaining : kSpanStep;
            remaining -= last;
            at = at + (last == kSpanStep ? wholeSteps : steps * static_cast<float>(last));
            std::memcpy(ends[chunks], &at, sizeof(at));
        }
        uw_ = at[0];
        vw_ = at[1];
        iw_ = at[2];
        FB rows[4];
        std::memcpy(rows, ends, sizeof(rows));
        const FB uvLow = Components<0, 1>(rows[0], rows[1]);
        const FB uvHigh = Components<0, 1>(rows[2], rows[3]);
        const FB iwLow = Components<2, 2>(rows[0], rows[1]);
        const FB iwHigh = Components<2, 2>(rows[2], rows[3]);
        const FB endUw = Halves<false>(uvLow, uvHigh), endVw = Halves<true>(uvLow, uvHigh);
        const IB lane = BlockLaneOf(kBlockLanes);
        const FB endIw = Select(lane < chunks, Halves<false>(iwLow, iwHigh), FB{} + 1.0f);
        const FB n = Select(lane == chunks - 1, FB{} + static_cast<float>(last),
                            FB{} + static_cast<float>(kSpanStep));
        FB endReciprocal, startReciprocal;
        if (first_ && chunks < kBlockChunks) {
            // The span's first block divides at its start in the lane its last end leaves.
            const FB r = Reciprocal(ShiftIn(startIw, endIw));
            startReciprocal = r;
            endReciprocal = ShiftOut(r, 1.0f);
        } else {
            if (first_) reciprocal_ = 1.0f / (startIw > 1e-12f ? startIw : 1e-12f);
            endReciprocal = Reciprocal(endIw);
            startReciprocal = ShiftIn(reciprocal_, endReciprocal);
        }
        first_ = false;
        reciprocal_ = endReciprocal[chunks - 1];
        // The chunk's end lies one pixel past the span and may fall just outside the triangle.
        const FB w1 = Select(endIw > 1e-12f, endReciprocal, startReciprocal);
        FB u0 = ShiftIn(startUw, endUw) * startReciprocal;
        FB v0 = ShiftIn(startVw, endVw) * startReciprocal;
        FB u1 = endUw * w1, v1 = endVw * w1;
        const FB shiftU = FloorFast(u0), shiftV = FloorFast(v0);
        u0 -= shiftU;
        u1 -= shiftU;
        v0 -= shiftV;
        v1 -= shiftV;
        // Coordinates past float range sample one texel.
        const IB finite = Finite(u0) & Finite(v0) & Finite(u1) & Finite(v1);
        u0 = Select(finite, u0, FB{});
        v0 = Select(finite, v0, FB{});
        u1 = Select(finite, u1, FB{});
        v1 = Select(finite, v1, FB{});
        const FB limitU = Splat(sampler_->limitU), limitV = Splat(sampler_->limitV);
        u1 = Select(u1 < -limitU, -limitU, Select(u1 > limitU, limitU, u1));
        v1 = Select(v1 < -limitV, -limitV, Select(v1 > limitV, limitV, v1));
        const FB scaleU = Splat(sampler_->scaleU), scaleV = Splat(sampler_->scaleV);
        const IB u = __builtin_convertvector(u0 * scaleU, IB);
        const IB v = __builtin_convertvector(v0 * scaleV, IB);
        // Dividing by 16 and multiplying by 1/16 round the same real number.
        const bool whole = last == kSpanStep;  // only a span's last chunk is shorter
        const FB spanU = (u1 - u0) * scaleU, spanV = (v1 - v0) * scaleV;
        const IB du = __builtin_convertvector(whole ? spanU * (1.0f / kSpanStep) : spanU / n, IB);
        const IB dv = __builtin_convertvector(whole ? spanV * (1.0f / kSpanStep) : spanV / n, IB);
        std::memcpy(out.u, &u, sizeof(u));
        std::memcpy(out.v, &v, sizeof(v));
        std::memcpy(out.du, &du, sizeof(du));
        std::memcpy(out.dv, &dv, sizeof(dv));
        return chunks;
    }

private:
    const TriangleSetup* s_ = nullptr;
    const TextureSampler* sampler_ = nullptr;
    float uw_ = 0, vw_ = 0, iw_ = 0;
    float reciprocal_ = 0;  // 1 / w at the start of the next chunk, once past the first block
    bool first_ = true;
};

// What one span knows before its first pixel.
struct SpanConstants {
    U16 r, g, b;  // untextured: the source colour; textured: the 8-bit tint
    U16 alpha5;
    U16 key;
    S16 keyOn, blackOn;  // whether the colour key, or black, is transparent
    int wrapU, wrapV, pitch;
    int lastTexel;  // index of the texture's last texel
    const uint16_t* texels;
};

// The texel at each index. With a hardware gather of 32-bit words, each word read is the texel
// and the next one; the last texel of the texture, which has none after it, is read as the
// upper half of the word before it.
template <bool kLow>
SPAN_INLINE U16 GatherTexels(const SpanConstants& k, const I32& index) {
    if constexpr (kHardwareGather) {
        const I32 below = {index.lo < k.lastTexel ? index.lo : k.lastTexel - 1,
                           index.hi < k.lastTexel ? index.hi : k.lastTexel - 1};
        const U32 pairs = GatherPairs<kLow>(k.texels, below);
        const I32::Half lastLo = index.lo == k.lastTexel, lastHi = index.hi == k.lastTexel;
        const U32 texels = {lastLo ? pairs.lo >> 16 : pairs.lo, lastHi ? pairs.hi >> 16 : pairs.hi};
        return Narrow(texels);
    } else {
        return Gather<kLow>(k.texels, index);
    }
}

// The lanes whose texel is transparent: the colour key, or black.
SPAN_INLINE S16 Keyed(const SpanConstants& k, U16 texel) {
    return ((texel == k.key) & k.keyOn) | ((texel == U16{}) & k.blackOn);
}

// The texel nearest to (u, v); keyed texels leave the mask.
template <bool kKeyed, bool kLow>
SPAN_INLINE U16 NearestTexel(const SpanConstants& k, const U32& u, const U32& v, S16& mask) {
    const I32 column = (Signed(u) >> 16) & k.wrapU;
    const I32 row = TimesPitch((Signed(v) >> 16) & k.wrapV, k.pitch);
    const U16 texel = GatherTexels<kLow>(k, row + column);
    if constexpr (kKeyed) mask &= ~Keyed(k, texel);
    return texel;
}

// The texels of a group when they lie in one row of the texture (bilinear: one pair of rows)
// and within 64 texels of one another: loaded whole and picked per lane by a permutation, where
// the instruction set has one, instead of gathered. A window that runs past the row's last
// texel goes on at the row's first.
struct Window {
    bool inside = false;
    int32_t first = 0;               // the window's first column as the lanes count them
    int32_t row = 0;                 // its row as the lanes count them (bilinear: the upper one)
    const uint16_t* row0 = nullptr;  // its texels (bilinear: in the upper row)
    const uint16_t* row1 = nullptr;  // bilinear: the texels below them
    int width = 0;                   // texels of a row
    uint64_t own = 0;                // the window's texels that lie from its first on
    uint64_t wrapped = 0;            // those that lie from the row's first on
};

#if defined(SPAN_WINDOW_FETCH)
// The columns and rows that the drawn lanes of a group reach.
struct Reach {
    int32_t minColumn = INT32_MAX, maxColumn = INT32_MIN, minRow = INT32_MAX, maxRow = INT32_MIN;
};

// Adds the lanes of one chunk of `n` pixels, whose coordinates step by (du, dv) from (u, v):
// they step in a line, so the ends reach farthest.
template <Tex kTex>
SPAN_INLINE void Extend(uint32_t u, uint32_t du, uint32_t v, uint32_t dv, int n, Reach& r) {
    // Bilinear texel centres lie at half-texel positions.
    constexpr uint32_t kCentre = kTex == Tex::kBilinear ? 32768u : 0u;
    const uint32_t steps = static_cast<uint32_t>(n - 1);
    const int32_t c0 = static_cast<int32_t>(u - kCentre) >> 16;
    const int32_t c1 = static_cast<int32_t>(u + steps * du - kCentre) >> 16;
    const int32_t r0 = static_cast<int32_t>(v - kCentre) >> 16;
    const int32_t r1 = static_cast<int32_t>(v + steps * dv - kCentre) >> 16;
    r.minColumn = std::min({r.minColumn, c0, c1});
    r.maxColumn = std::max({r.maxColumn, c0, c1});
    r.minRow = std::min({r.minRow, r0, r1});
    r.maxRow = std::max({r.maxRow, r0, r1});
}
#endif

// The texels a pixel's colour is made of: the nearest one, or the four of the bilinear filter.
struct Texels {
    U16 t00, t01, t10, t11;
    U16 fx, fy;
};

// The bilinear weight of 16.16 coordinates, the 5 bits below the point of the coordinate less
// half a texel: bits 11-15 of the low half, whose top bit the half texel flips.
SPAN_INLINE U16 FilterWeight(const U32& c) {
    return (Narrow(c) >> 11) ^ 16;
}

#if defined(SPAN_WINDOW_FETCH)
// The window's texels (at most 64 of the row, none read outside it) as two registers.
struct WindowTexels {
    __m512i low, high;
};

SPAN_INLINE WindowTexels LoadWindow(const Window& w, const uint16_t* at) {
    // Texel i of a window past the row's end lies a row's width before at + i; the address is
    // formed as a number, since it may lie before the texture, and only lanes within are read.
    const auto* back =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<uintptr_t>(at) - 2u * w.width);
    const __mmask32 ownLow = static_cast<__mmask32>(w.own);
    const __mmask32 ownHigh = static_cast<__mmask32>(w.own >> 32);
    const __mmask32 wrappedLow = static_cast<__mmask32>(w.wrapped);
    const __mmask32 wrappedHigh = static_cast<__mmask32>(w.wrapped >> 32);
    return {_mm512_mask_loadu_epi16(_mm512_maskz_loadu_epi16(ownLow, at), wrappedLow, back),
            _mm512_mask_loadu_epi16(_mm512_maskz_loadu_epi16(ownHigh, at + 32), wrappedHigh,
                                    back + 32)};
}

// The window's texel at `index` (0..63) of every lane.
SPAN_INLINE U16 Pick(const WindowTexels& w, U16 index) {
    return (U16)_mm512_permutex2var_epi16(w.low, (__m512i)index, w.high);
}

// The texels of a group inside its window, as FetchTexels gathers them.
template <Tex kTex, bool kKeyed>
SPAN_INLINE Texels FetchFromWindow(const SpanConstants& k, const Window& w, const U32& u,
                                   const U32& v, S16& mask) {
    Texels t{};
    const WindowTexels upper = LoadWindow(w, w.row0);
    // The column less the window's first, in the high half of each lane.
    const uint32_t first = static_cast<uint32_t>(w.first) << 16;
    const U16 nearest = HighHalves(u - first);
    if constexpr (kTex == Tex::kNearest) {
        t.t00 = Pick(upper, nearest);
        if constexpr (kKeyed) mask &= ~Keyed(k, t.t00);
    } else {
        const WindowTexels lower = LoadWindow(w, w.row1);
        t.fx = FilterWeight(u);
        t.fy = FilterWeight(v);
        const U16 left = HighHalves(u - (first + 32768u));
        const U16 right = left + 1;
        t.t00 = Pick(upper, left);
        t.t01 = Pick(upper, right);
        t.t10 = Pick(lower, left);
        t.t11 = Pick(lower, right);
        if constexpr (kKeyed) {
            // The nearest texel lies in the upper row or the lower one.
            const S16 inUpper = (S16)(HighHalves(v) == U16{} + static_cast<uint16_t>(w.row));
            const U16 a = Pick(upper, nearest), b = Pick(lower, nearest);
            mask &= ~Keyed(k, (a & (U16)inUpper) | (b & ~(U16)inUpper));
        }
    }
    return t;
}
#endif

template <Tex kTex, bool kKeyed, bool kLow>
SPAN_INLINE Texels FetchTexels(const SpanConstants& k, const U32& u, const U32& v, S16& mask,
                               const Window& w) {
#if defined(SPAN_WINDOW_FETCH)
    if (w.inside) return FetchFromWindow<kTex, kKeyed>(k, w, u, v, mask);
#endif
    Texels t{};
    if constexpr (kTex == Tex::kNearest) {
        t.t00 = NearestTexel<kKeyed, kLow>(k, u, v, mask);
    } else if constexpr (kTex == Tex::kBilinear) {
        if constexpr (kKeyed) NearestTexel<kKeyed, kLow>(k, u, v, mask);
        const I32 us = Signed(u - 32768u), vs = Signed(v - 32768u);
        t.fx = FilterWeight(u);
        t.fy = FilterWeight(v);
        const I32 x0 = (us >> 16) & k.wrapU, x1 = ((us >> 16) + 1) & k.wrapU;
        // The next row is the one below, or the first past the last.
        const I32 y0 = (vs >> 16) & k.wrapV;
        const I32 r0 = TimesPitch(y0, k.pitch);
        const I32 r1 = {y0.lo == k.wrapV ? 0 : r0.lo + k.pitch,
                        y0.hi == k.wrapV ? 0 : r0.hi + k.pitch};
        if (kHardwareGather && !AnyEqual<kLow>(x0, k.wrapU)) {
            // No lane wraps to the next copy of the texture: each row's two texels are
            // neighbours in memory.
            const U32 p0 = GatherPairs<kLow>(k.texels, r0 + x0);
            const U32 p1 = GatherPairs<kLow>(k.texels, r1 + x0);
            t.t00 = Narrow(p0);
            t.t01 = NarrowSmall(p0 >> 16);
            t.t10 = Narrow(p1);
            t.t11 = NarrowSmall(p1 >> 16);
        } else {
            t.t00 = GatherTexels<kLow>(k, r0 + x0);
            t.t01 = GatherTexels<kLow>(k, r0 + x1);
            t.t10 = GatherTexels<kLow>(k, r1 + x0);
            t.t11 = GatherTexels<kLow>(k, r1 + x1);
        }
    }
    return t;
}

// Whether every texel fetched is black, so that the filtered and tinted colour is black too.
template <Tex kTex>
SPAN_INLINE bool AllBlack(const Texels& t) {
    if constexpr (kTex == Tex::kNearest) return !AnyNonZero(t.t00);
    return !AnyNonZero(t.t00 | t.t01 | t.t10 | t.t11);
}

template <Tex kTex, bool kTinted>
SPAN_INLINE Channels Filter(const SpanConstants& k, const Texels& t) {
    Channels c;
    if constexpr (kTex == Tex::kNearest) {
        c = Unpack(t.t00);
    } else {
        const Channels top = Lerp(Unpack(t.t00), Unpack(t.t01), t.fx);
        const Channels bottom = Lerp(Unpack(t.t10), Unpack(t.t11), t.fx);
        c = Lerp(top, bottom, t.fy);
    }
    if constexpr (kTinted) {
        c.r = (c.r * k.r + 128) >> 8;
        c.g = (c.g * k.g + 128) >> 8;
        c.b = (c.b * k.b + 128) >> 8;
    }
    return c;
}

template <Blend kBlend>
SPAN_INLINE U16 Combine(const Channels& s, U16 destination, const SpanConstants& k) {
    if constexpr (kBlend == Blend::kOpaque) {
        return PackChannels(s);
    } else {
        const Channels d = Unpack(destination);
        if constexpr (kBlend == Blend::kAlpha) {
            return PackChannels(Lerp(d, s, k.alpha5));
        } else if constexpr (kBlend == Blend::kAdd) {
            return PackChannels({Min(d.r + s.r, U16{} + 31), Min(d.g + s.g, U16{} + 63),
                                 Min(d.b + s.b, U16{} + 31)});
        } else {
            return PackChannels(
                {MulChannel<5>(d.r, s.r), MulChannel<6>(d.g, s.g), MulChannel<5>(d.b, s.b)});
        }
    }
}

// The first n pixels at `color` and `depth`. Inlined twice per span loop: once for whole groups,
// where n is the lane count and every loop over the lanes unrolls, and once for the last group.
template <Blend kBlend, Tex kTex, bool kKeyed, bool kZTest, bool kZWrite, bool kTinted, bool kWhole,
          bool kLow = false>
SPAN_INLINE void DrawGroup(uint16_t* color, uint16_t* depth, int n, const SpanConstants& k,
                           const U32& u, const U32& v, const U32& z, const Window& window) {
    S16 mask = LaneIndexes16(std::make_index_sequence<kLanes>{}) < U16{} + static_cast<uint16_t>(n);
    // The texels first, the depth and the destination after them: fewer vectors are held across
    // the fetch.
    Texels texels{};
    if constexpr (kTex != Tex::kNone) {
        texels = FetchTexels<kTex, kKeyed, kLow>(k, u, v, mask, window);
    }
    if constexpr (kBlend == Blend::kAdd && kTex != Tex::kNone && !kZWrite) {
        // Adding black leaves every pixel as it is: a group of black texels draws nothing. Effect
        // textures are black around their shapes.
        if (AllBlack<kTex>(texels)) return;
    }
    U16 zValue{}, stored{};
    if constexpr (kZTest || kZWrite) {
        zValue = DepthCodes(z);
        stored = Load<kWhole>(depth, n);
        if constexpr (kZTest) mask &= Passes(zValue, stored);
    }
    const U16 destination = Load<kWhole>(color, n);
    U16 blended;
    if constexpr (kTex == Tex::kNearest && !kTinted && kBlend == Blend::kOpaque) {
        blended = texels.t00;  // the texel as it is
    } else if constexpr (kTex == Tex::kNone) {
        blended = Combine<kBlend>(Channels{k.r, k.g, k.b}, destination, k);
    } else {
        blended = Combine<kBlend>(Filter<kTex, kTinted>(k, texels), destination, k);
    }
    const U16 keep = (U16)mask;
    Store<kWhole>(color, (blended & keep) | (destination & ~keep), n);
    if constexpr (kZWrite) Store<kWhole>(depth, (zValue & keep) | (stored & ~keep), n);
}

// What the span loops of one triangle know before its first row: flat colour only (Gouraud
// shading is the general loop's), so the colour is the same at every pixel.
template <Tex kTex, bool kKeyed>
SPAN_INLINE SpanConstants TriangleConstants(const SpanContext& c) {
    const TriangleSetup& s = *c.setup;
    const int cr = Clamp255(s.r.at0), cg = Clamp255(s.g.at0);
    const int cb = Clamp255(s.b.at0), ca = Clamp255(s.a.at0);
    SpanConstants k{};
    if constexpr (kTex == Tex::kNone) {
        const uint16_t flat = Pack(cr, cg, cb);
        k.r = U16{} + static_cast<uint16_t>(flat >> 11);
        k.g = U16{} + static_cast<uint16_t>((flat >> 5) & 63);
        k.b = U16{} + static_cast<uint16_t>(flat & 31);
    } else {
        k.r = U16{} + static_cast<uint16_t>(cr);
        k.g = U16{} + static_cast<uint16_t>(cg);
        k.b = U16{} + static_cast<uint16_t>(cb);
    }
    k.alpha5 = U16{} + static_cast<uint16_t>((ca * 32 + 127) / 255);
    const TextureSampler& sampler = *c.sampler;
    if constexpr (kTex != Tex::kNone) {
        k.texels = sampler.texels;
        k.wrapU = sampler.width - 1;
        k.wrapV = sampler.height - 1;
        k.pitch = sampler.pitch;
        k.lastTexel = (sampler.height - 1) * sampler.pitch + sampler.width - 1;
        if constexpr (kKeyed) {
            k.key = U16{} + sampler.texture->colorKey;
            k.keyOn = S16{} - static_cast<int16_t>(sampler.texture->colorKeyed);
            k.blackOn = S16{} - static_cast<int16_t>(sampler.texture->blackTransparent);
        }
    }
    return k;
}

// What a span works out before its first group: its rows in the buffers, its depth step and its
// first block of perspective steps.
struct SpanStart {
    int y, xStart, xEnd;
    uint16_t* color;
    uint16_t* depth;
    U32 z;        // per lane: the fixed-point depth left before the back plane
    uint32_t dz;  // its step from one pixel to the next
    PerspectiveBlocks perspective;
    ChunkBlock blocks[2];  // the first block, and room for the next while one is drawn
    int chunks;
};

template <Tex kTex, bool kZUsed>
SPAN_INLINE void StartSpan(const SpanContext& c, int y, int xStart, int xEnd, SpanStart& span) {
    const TriangleSetup& s = *c.setup;
    const Target& t = *c.target;
    span.y = y;
    span.xStart = xStart;
    span.xEnd = xEnd;
    span.color = Row(t.color, t.colorPitch, y);
    span.depth = kZUsed ? Row(t.depth, t.depthPitch, y) : nullptr;
    const float px = static_cast<float>(xStart) + 0.5f - s.x0;
    const float py = static_cast<float>(y) + 0.5f - s.y0;
    const int length = xEnd - xStart;
    span.z = U32{};
    span.dz = 0;
    if constexpr (kZUsed) {
        const float z0 = PlaneAt(s.z, px, py);
        const uint32_t zEndFixed = DepthFixed(z0 + s.z.dx * static_cast<float>(length - 1));
        const uint32_t zStart = DepthFixed(z0);
        // The lanes step the depth left before the back plane, what the z-buffer's code is
        // made of: down by the depth step.
        if (length > 1)
            span.dz = 0u - static_cast<uint32_t>(DepthStep(zStart, zEndFixed, length - 1));
        span.z = Lane<uint32_t>() * span.dz + (kDepthFixedFar - zStart);
    }
    span.chunks = kBlockChunks;
    if constexpr (kTex != Tex::kNone) {
        span.perspective = PerspectiveBlocks(s, *c.sampler, PlaneAt(s.uw, px, py),
                                             PlaneAt(s.vw, px, py), PlaneAt(s.iw, px, py));
        span.chunks = span.perspective.Next(length, span.blocks[0]);
    }
}

// The perspective block after the one that starts at x, worked out before that one is drawn so
// that its divisions, a long chain of dependent steps, overlap its groups; its chunk count (none
// past the span's end). Untextured spans step four chunks a block.
template <bool kTextured>
SPAN_INLINE int NextBlock(SpanStart& span, int x, ChunkBlock& next) {
    const int after = x + kBlockChunks * kSpanStep;
    if (!kTextured) return kBlockChunks;
    return after < span.xEnd ? span.perspective.Next(span.xEnd - after, next) : 0;
}

// The first row from `y` on that has columns to draw, started; `y` moves past it.
template <Tex kTex, bool kZUsed>
SPAN_INLINE bool StartNextSpan(const SpanContext& c, const TriangleRows& rows, int& y, int last,
                               SpanStart& span) {
    for (; y < last; ++y) {
        int xs, xe;
        if (!RowColumns(rows, c.clip, y, xs, xe)) continue;
        StartSpan<kTex, kZUsed>(c, y, xs, xe, span);
        ++y;
        return true;
    }
    return false;
}

// A group of n pixels, as the memory around it allows: whole registers where the row goes on
// past the group (`atRowEnd` false), the lower half alone where it holds every pixel.
template <Blend kBlend, Tex kTex, bool kKeyed, bool kZTest, bool kZWrite, bool kTinted>
SPAN_INLINE void DrawGroupOf(uint16_t* color, uint16_t* depth, int n, bool atRowEnd,
                             const SpanConstants& k, const U32& u, const U32& v, const U32& z,
                             const Window& window) {
    if (n == kLanes) {
        DrawGroup<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted, true>(color, depth, kLanes, k, u,
                                                                        v, z, window);
    } else if (atRowEnd) {
        DrawGroup<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted, false>(color, depth, n, k, u, v,
                                                                         z, window);
    } else if (n <= kHalf) {
        // Only the lower half of the lanes is drawn: no texel is read for the rest.
        DrawGroup<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted, true, true>(color, depth, n, k, u,
                                                                              v, z, window);
    } else {
        DrawGroup<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted, true>(color, depth, n, k, u, v, z,
                                                                        window);
    }
}

#if defined(SPAN_WINDOW_FETCH)
// The window of a group of two chunks (`second` pixels of chunk j + 1, none when it has none).
// `upperU` is chunk j + 1's u as its lanes start.
template <Tex kTex>
SPAN_INLINE Window WindowOf(const SpanConstants& k, const ChunkBlock& block, int j, int first,
                            int second, uint32_t upperU) {
    Reach r;
    auto at = [](const int32_t* values, int i) { return static_cast<uint32_t>(values[i]); };
    Extend<kTex>(at(block.u, j), at(block.du, j), at(block.v, j), at(block.dv, j), first, r);
    if (second > 0) {
        Extend<kTex>(upperU, at(block.du, j + 1), at(block.v, j + 1), at(block.dv, j + 1), second,
                     r);
    }
    // The bilinear filter reads the column after each lane's too.
    const int32_t reach = r.maxColumn - r.minColumn + (kTex == Tex::kBilinear ? 1 : 0);
    Window w;
    // A window wraps around the row at most once.
    if (r.minRow != r.maxRow || reach > 63 || reach > k.wrapU) return w;
    const int32_t column = r.minColumn & k.wrapU;
    const int32_t row = r.minRow & k.wrapV;
    w.inside = true;
    w.first = r.minColumn;
    w.row = r.minRow;
    w.row0 = k.texels + row * k.pitch + column;
    w.row1 = k.texels + (row == k.wrapV ? 0 : row + 1) * k.pitch + column;
    w.width = k.wrapU + 1;
    // Texels 0..reach of the window: those before the row's end, then those from its start.
    const int32_t count = w.width - column;
    const uint64_t all = reach == 63 ? ~uint64_t{0} : (uint64_t{2} << reach) - 1;
    w.own = count >= 64 ? all : all & ((uint64_t{1} << count) - 1);
    w.wrapped = all & ~w.own;
    return w;
}

// Each chunk's coordinates start in the first copy of the texture. Whole copies added to the
// next chunk's u (a multiple of the width in 16.16 texels, which picks the same texels) bring
// its start next to where the chunk before it ends, so that a group of both keeps to one window.
SPAN_INLINE uint32_t CopiesBetween(const SpanConstants& k, uint32_t end, uint32_t start) {
    const int32_t apart = static_cast<int32_t>(end - start) >> 16;
    const int32_t copies = (apart + (k.wrapU + 1) / 2) & ~k.wrapU;
    return static_cast<uint32_t>(copies) << 16;
}

// The span two chunks to a group: the lower half of the lanes draws chunk j, the upper half
// chunk j + 1, each with its own texture coordinates.
template <Blend kBlend, Tex kTex, bool kKeyed, bool kZTest, bool kZWrite, bool kTinted>
SPAN_INLINE void DrawVectorSpanInPairs(const SpanContext& c, const SpanConstants& k,
                                       SpanStart& span) {
    static_assert(kLanes == 2 * kSpanStep);
    const Target& t = *c.target;
    constexpr bool kZUsed = kZTest || kZWrite;
    constexpr bool kTextured = kTex != Tex::kNone;
    uint16_t* color = span.color;
    uint16_t* depth = span.depth;
    const int xStart = span.xStart, xEnd = span.xEnd;
    U32 z = span.z;
    const uint32_t dz = span.dz;
    const U32::Half lane = Lane<uint32_t>().lo;
    ChunkBlock* blocks = span.blocks;
    int chunks = span.chunks;
    for (int x = xStart, current = 0; x < xEnd; current ^= 1) {
        const ChunkBlock& block = blocks[current];
        const int nextChunks = NextBlock<kTextured>(span, x, blocks[current ^ 1]);
        for (int j = 0; j < chunks && x < xEnd; j += 2) {
            const int first = xEnd - x < kSpanStep ? xEnd - x : kSpanStep;
            const int rest = xEnd - x - first;
            const int second = j + 1 < chunks ? (rest < kSpanStep ? rest : kSpanStep) : 0;
            U32 u{}, v{};
            Window window;
            if constexpr (kTextured) {
                auto at = [](const int32_t* values, int i) {
                    return static_cast<uint32_t>(values[i]);
                };
                u.lo = lane * at(block.du, j) + at(block.u, j);
                v.lo = lane * at(block.dv, j) + at(block.v, j);
                const int upper = second > 0 ? j + 1 : j;
                uint32_t upperU = at(block.u, upper);
                if (second > 0) {
                    const uint32_t end = at(block.u, j) + kSpanStep * at(block.du, j);
                    upperU += CopiesBetween(k, end, upperU);
                }
                u.hi = lane * at(block.du, upper) + upperU;
                v.hi = lane * at(block.dv, upper) + at(block.v, upper);
                window = WindowOf<kTex>(k, block, j, first, second, upperU);
            }
            const int n = first + second;
            DrawGroupOf<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted>(
                color + x, kZUsed ? depth + x : nullptr, n, x + kLanes > t.width, k, u, v, z,
                window);
            if constexpr (kZUsed) z += dz * static_cast<uint32_t>(kLanes);
            x += n;
        }
        chunks = nextChunks;
    }
}
#endif

template <Blend kBlend, Tex kTex, bool kKeyed, bool kZTest, bool kZWrite, bool kTinted>
SPAN_INLINE void DrawVectorSpan(const SpanContext& c, const SpanConstants& k, SpanStart& span) {
    const Target& t = *c.target;
    constexpr bool kZUsed = kZTest || kZWrite;
    uint16_t* color = span.color;
    uint16_t* depth = span.depth;
    const int xStart = span.xStart, xEnd = span.xEnd;
    U32 z = span.z;
    const uint32_t dz = span.dz;
    constexpr bool kTextured = kTex != Tex::kNone;
    const U32 lane = Lane<uint32_t>();
    ChunkBlock* blocks = span.blocks;
    int chunks = span.chunks;
    for (int x = xStart, current = 0; x < xEnd; current ^= 1) {
        const ChunkBlock& block = blocks[current];
        const int nextChunks = NextBlock<kTextured>(span, x, blocks[current ^ 1]);
        for (int j = 0; j < chunks && x < xEnd; ++j) {
            const int chunk = xEnd - x < kSpanStep ? xEnd - x : kSpanStep;
            U32 u{}, v{};
            uint32_t du = 0, dv = 0;
            if constexpr (kTextured) {
                du = static_cast<uint32_t>(block.du[j]);
                dv = static_cast<uint32_t>(block.dv[j]);
                u = lane * du + static_cast<uint32_t>(block.u[j]);
                v = lane * dv + static_cast<uint32_t>(block.v[j]);
            }
            for (int g = 0; g < chunk; g += kLanes) {
                uint16_t* colorAt = color + x + g;
                uint16_t* depthAt = kZUsed ? depth + x + g : nullptr;
                const int n = chunk - g < kLanes ? chunk - g : kLanes;
                DrawGroupOf<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted>(
                    colorAt, depthAt, n, x + g + kLanes > t.width, k, u, v, z, Window{});
                if constexpr (kZUsed) z += dz * static_cast<uint32_t>(kLanes);
                if constexpr (kTex != Tex::kNone) {
                    u += du * static_cast<uint32_t>(kLanes);
                    v += dv * static_cast<uint32_t>(kLanes);
                }
            }
            x += chunk;
        }
        chunks = nextChunks;
    }
}

// Each span is started one row ahead of drawing: the divisions of its start, a long chain of
// dependent steps, then overlap the groups of the row before.
template <Blend kBlend, Tex kTex, bool kKeyed, bool kZTest, bool kZWrite, bool kTinted>
SPAN_TARGET void VectorRows(const SpanContext& c, const TriangleRows& rows, int first, int last,
                            DrawnArea& area) {
    constexpr bool kZUsed = kZTest || kZWrite;
    const SpanConstants k = TriangleConstants<kTex, kKeyed>(c);
    // A local copy, which the stores of the span loops cannot reach; `area` is written once.
    DrawnArea drawn = area;
    SpanStart spans[2];
    int y = first;
    int current = 0;
    for (bool more = StartNextSpan<kTex, kZUsed>(c, rows, y, last, spans[0]); more;) {
        SpanStart& span = spans[current];
        current ^= 1;
        more = StartNextSpan<kTex, kZUsed>(c, rows, y, last, spans[current]);
#if defined(SPAN_WINDOW_FETCH)
        DrawVectorSpanInPairs<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted>(c, k, span);
#else
        DrawVectorSpan<kBlend, kTex, kKeyed, kZTest, kZWrite, kTinted>(c, k, span);
#endif
        drawn.Add(span.y, span.xStart, span.xEnd);
    }
    area = drawn;
}

template <Blend kBlend, Tex kTex, bool kKeyed, bool kZTest, bool kZWrite>
RowsFn PickTint(const SpanKey& key) {
    if (kTex != Tex::kNone && key.tinted) {
        return VectorRows<kBlend, kTex, kKeyed, kZTest, kZWrite, kTex != Tex::kNone>;
    }
    return VectorRows<kBlend, kTex, kKeyed, kZTest, kZWrite, false>;
}

template <Blend kBlend, Tex kTex, bool kKeyed>
RowsFn PickDepth(const SpanKey& key) {
    if (!key.zTest) return key.zWrite ? nullptr : PickTint<kBlend, kTex, kKeyed, false, false>(key);
    return key.zWrite ? PickTint<kBlend, kTex, kKeyed, true, true>(key)
                      : PickTint<kBlend, kTex, kKeyed, true, false>(key);
}

template <Blend kBlend>
RowsFn PickTexture(const SpanKey& key) {
    if (!key.textured) return PickDepth<kBlend, Tex::kNone, false>(key);
    if (key.bilinear) {
        return key.keyed ? PickDepth<kBlend, Tex::kBilinear, true>(key)
                         : PickDepth<kBlend, Tex::kBilinear, false>(key);
    }
    return key.keyed ? PickDepth<kBlend, Tex::kNearest, true>(key)
                     : PickDepth<kBlend, Tex::kNearest, false>(key);
}

}  // namespace

// This file's loops of one blend, for the set that included it.
template <>
RowsFn SPAN_ENTRY<Blend::SPAN_BLEND>(const SpanKey& key) {
    return PickTexture<Blend::SPAN_BLEND>(key);
}

}  // namespace raster::detail
