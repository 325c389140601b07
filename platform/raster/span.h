#pragma once
// What the triangle set-up hands to the span loops, and the helpers both the general span loop
// and the vector span loops build on. Everything here computes exactly what the other loop
// computes, so that every loop draws the same picture.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "raster/raster.h"

namespace raster::detail {

constexpr int kSpanStep = 16;  // pixels between two exact perspective divisions

// Attribute gradients of one triangle over the screen.
struct Plane {
    float at0, dx, dy;  // value at (x0, y0) and its change per pixel in x and y
};

struct TriangleSetup {
    float x0, y0;
    Plane z, iw, uw, vw, r, g, b, a;
    bool gouraud;
};

inline float PlaneAt(const Plane& p, float px, float py) {
    return p.at0 + p.dx * px + p.dy * py;
}

inline int Clamp255(float v) {
    int i = static_cast<int>(v * 255.0f + 0.5f);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

inline uint16_t Pack(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline int WrapIndex(int i, int size, bool pow2) {
    if (pow2) return i & (size - 1);
    i %= size;
    return i < 0 ? i + size : i;
}

inline bool IsPow2(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// RGB565 spread over 32 bits with gaps above each channel (green in the high half), so that
// channels can be scaled and summed with one integer operation.
constexpr uint32_t kSpreadMask = 0x07E0F81Fu;
inline uint32_t Spread(uint16_t p) {
    return (p | (static_cast<uint32_t>(p) << 16)) & kSpreadMask;
}
inline uint16_t Unspread(uint32_t s) {
    s &= kSpreadMask;
    return static_cast<uint16_t>(s | (s >> 16));
}
// a * (32 - f) + b * f over 32, per channel; f in 0..32.
inline uint32_t LerpSpread(uint32_t a, uint32_t b, uint32_t f) {
    return ((a * (32 - f) + b * f) >> 5) & kSpreadMask;
}

struct TextureSampler {
    const Texture* texture = nullptr;
    const uint16_t* texels = nullptr;
    int pitch = 0;  // in texels
    int width = 0, height = 0;
    bool pow2 = false;  // both sides powers of two: wrap by masking
    bool keyed = false;
    // Coordinate limits and scales of the perspective step, fixed per texture.
    float limitU = 0, limitV = 0, scaleU = 0, scaleV = 0;

    void Init(const Texture* t, bool usable) {
        texture = t;
        if (!usable) return;
        texels = t->texels;
        pitch = t->pitch / 2;
        width = t->width;
        height = t->height;
        pow2 = IsPow2(width) && IsPow2(height);
        keyed = t->colorKeyed || t->blackTransparent;
        constexpr float kLimit = 16000.0f;
        limitU = kLimit / static_cast<float>(width);
        limitV = kLimit / static_cast<float>(height);
        scaleU = static_cast<float>(width) * 65536.0f;
        scaleV = static_cast<float>(height) * 65536.0f;
    }
    int WrapX(int x) const { return pow2 ? x & (width - 1) : WrapIndex(x, width, false); }
    int WrapY(int y) const { return pow2 ? y & (height - 1) : WrapIndex(y, height, false); }
    uint16_t Nearest(int u16, int v16) const {
        return texels[WrapY(v16 >> 16) * pitch + WrapX(u16 >> 16)];
    }
    bool Transparent(uint16_t texel) const {
        return (texture->colorKeyed && texel == texture->colorKey) ||
               (texture->blackTransparent && texel == 0);
    }
    // Texel centres at half-texel positions; 5-bit weights.
    uint32_t BilinearSpread(int u16, int v16) const {
        int us = u16 - 32768, vs = v16 - 32768;
        uint32_t fx = static_cast<uint32_t>((us >> 11) & 31);
        uint32_t fy = static_cast<uint32_t>((vs >> 11) & 31);
        int x0 = WrapX(us >> 16), x1 = WrapX((us >> 16) + 1);
        const uint16_t* r0 = texels + WrapY(vs >> 16) * pitch;
        const uint16_t* r1 = texels + WrapY((vs >> 16) + 1) * pitch;
        uint32_t top = LerpSpread(Spread(r0[x0]), Spread(r0[x1]), fx);
        uint32_t bottom = LerpSpread(Spread(r1[x0]), Spread(r1[x1]), fx);
        return LerpSpread(top, bottom, fy);
    }
};

struct SpanContext {
    const Target* target;
    const TriangleSetup* setup;
    const TextureSampler* sampler;
    bool zTest, zWrite;  // both false without a z-buffer
    ClipRect clip;
};

using SpanFn = void (*)(const SpanContext&, int y, int xStart, int xEnd);

// An edge walked from its upper end: x at height y is x + (y - top) * slope.
struct Edge {
    float x, y, slope;
};

inline float EdgeX(const Edge& e, float y) {
    return e.x + (y - e.y) * e.slope;
}

// Where the rows of a triangle start and end.
struct TriangleRows {
    Edge longEdge, upper, lower;  // top to bottom, top to mid, mid to bottom
    float midY;
    bool longOnLeft;
};

// The columns xs..xe - 1 that row y of the triangle covers within the clip rectangle; false when
// there are none.
inline bool RowColumns(const TriangleRows& t, const ClipRect& clip, int y, int& xs, int& xe) {
    const float cy = static_cast<float>(y) + 0.5f;
    const float xLong = EdgeX(t.longEdge, cy);
    const float xShort = cy < t.midY ? EdgeX(t.upper, cy) : EdgeX(t.lower, cy);
    const float xl = t.longOnLeft ? xLong : xShort;
    const float xr = t.longOnLeft ? xShort : xLong;
    const int left = static_cast<int>(std::ceil(xl - 0.5f));
    const int right = static_cast<int>(std::ceil(xr - 0.5f));
    xs = clip.left > left ? clip.left : left;
    xe = clip.right < right ? clip.right : right;
    return xs < xe;
}

// The rows and columns drawn, as far as they reach.
struct DrawnArea {
    int left, right, top, bottom;
    void Add(int y, int xs, int xe) {
        left = xs < left ? xs : left;
        right = xe > right ? xe : right;
        top = y < top ? y : top;
        bottom = y + 1 > bottom ? y + 1 : bottom;
    }
};

// Rows first..last - 1 of one triangle.
using RowsFn = void (*)(const SpanContext&, const TriangleRows&, int first, int last,
                        DrawnArea& area);

// Depth in 16.16 fixed point of the 0..65535 z range.
constexpr uint32_t kDepthFixedFar = 65535u * 65536u;
inline uint32_t DepthFixed(float z) {
    z = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
    return static_cast<uint32_t>(static_cast<double>(z) * 65535.0 * 65536.0);
}

// The z-buffer value of a fixed-point depth. Depth z / w crowds towards 1 with distance (1 - z
// falls as 1 / w), so the buffer keeps 1 - z as a floating-point number: 4 bits of exponent for
// the 16 octaves below 1 and 12 bits of mantissa, stored reversed so that smaller is nearer and
// 65535 (the value a clear writes) is the back plane. Every distance then resolves to about
// 1 / 4000 of itself, whatever the front distance; depths within 2^-16 of the back plane all
// store 65535. The code is the top bits of the single-precision float of the remaining fixed-
// point distance, halved to fit a signed conversion; the vector loops compute it the same way.
constexpr int kDepthMantissaShift = 23 - 12;
constexpr int32_t kDepthCodeNear = ((127 + 31) << 12) - 1;  // the code of 2^31 is -1
inline uint16_t DepthCode(uint32_t zFixed) {
    const int32_t half = static_cast<int32_t>((kDepthFixedFar - zFixed) >> 1);
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(half));
    const int32_t code = kDepthCodeNear - static_cast<int32_t>(bits >> kDepthMantissaShift);
    return static_cast<uint16_t>(code < 0 ? 0 : (code > 65535 ? 65535 : code));
}

// The z test passes for a depth up to this many codes behind the stored one. Faces that lie in
// one plane (a ring on the floor) round their depths apart by up to about a code; within it the
// later face wins, as it did when the buffer's coarser steps made such depths equal.
constexpr int kDepthSlack = 1;
inline bool DepthPasses(uint16_t code, uint16_t stored) {
    return code <= stored + kDepthSlack;
}

// Reciprocals of the span lengths the depth step divides by most, in 0.64 fixed point rounded
// up: for any a below 2^32 and d below 2^32, the high half of a * m is a / d truncated.
constexpr int kDepthDivisors = 1024;
struct DepthReciprocals {
    uint64_t m[kDepthDivisors];
    constexpr DepthReciprocals() : m() {
        for (int d = 2; d < kDepthDivisors; ++d)
            m[d] = ~uint64_t{0} / static_cast<uint64_t>(d) + 1;
    }
};
inline constexpr DepthReciprocals kDepthReciprocals{};

// (zEnd - zStart) / divisor, truncated toward zero, to 32 bits: the depth step of a span.
inline int32_t DepthStep(uint32_t zStart, uint32_t zEnd, int divisor) {
    const bool down = zEnd < zStart;
    const uint64_t a = down ? zStart - zEnd : zEnd - zStart;
    uint64_t q;
    if (divisor == 1) {
        q = a;
    } else if (divisor < kDepthDivisors) {
        q = static_cast<uint64_t>(
            (static_cast<unsigned __int128>(a) * kDepthReciprocals.m[divisor]) >> 64);
    } else {
        q = a / static_cast<uint64_t>(divisor);
    }
    const int64_t quotient = down ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
    return static_cast<int32_t>(quotient);
}

inline uint16_t* Row(uint16_t* base, int pitch, int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) +
                                       static_cast<ptrdiff_t>(y) * pitch);
}

// Texture coordinates in 16.16 texels for a chunk of the span.
struct TexStep {
    int u, v, du, dv;
};

// floor() for the perspective step without a library call: floats of magnitude 2^23 and more
// are whole already, and NaN passes through as NaN.
inline float FloorFast(float x) {
    if (!(std::fabs(x) < 8388608.0f)) return x;
    float t = static_cast<float>(static_cast<int>(x));
    return t > x ? t - 1.0f : t;
}

// The texture coordinates of one chunk from u/w, v/w and 1/w at its start and one pixel past its
// end. The end of a chunk is the start of the next, so its division is carried over.
class PerspectiveStep {
public:
    PerspectiveStep(const TriangleSetup& s, const TextureSampler& sampler, float uw, float vw,
                    float iw)
        : s_(s), sampler_(sampler), uw_(uw), vw_(vw), iw_(iw) {}

    TexStep Next(int length) {
        const float n = static_cast<float>(length);
        const float uwEnd = uw_ + s_.uw.dx * n;
        const float vwEnd = vw_ + s_.vw.dx * n;
        const float iwEnd = iw_ + s_.iw.dx * n;
        // The chunk's end lies one pixel past the span and may fall just outside the triangle.
        float u0, v0;
        float iw = iw_;
        if (!(iw > 1e-12f)) iw = 1e-12f;
        if (carried_) {
            u0 = carriedU_;
            v0 = carriedV_;
        } else {
            const float w0 = 1.0f / iw;
            u0 = uw_ * w0;
            v0 = vw_ * w0;
        }
        const bool endUsable = iwEnd > 1e-12f;
        const float w1 = 1.0f / (endUsable ? iwEnd : iw);
        float u1 = uwEnd * w1, v1 = vwEnd * w1;
        carried_ = endUsable;
        carriedU_ = u1;
        carriedV_ = v1;
        uw_ = uwEnd;
        vw_ = vwEnd;
        iw_ = iwEnd;

        const float shiftU = FloorFast(u0), shiftV = FloorFast(v0);
        u0 -= shiftU;
        u1 -= shiftU;
        v0 -= shiftV;
        v1 -= shiftV;
        if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1)) {
            u0 = v0 = u1 = v1 = 0;  // coordinates past float range sample one texel
        }
        u1 = u1 < -sampler_.limitU ? -sampler_.limitU
                                   : (u1 > sampler_.limitU ? sampler_.limitU : u1);
        v1 = v1 < -sampler_.limitV ? -sampler_.limitV
                                   : (v1 > sampler_.limitV ? sampler_.limitV : v1);
        TexStep t;
        t.u = static_cast<int>(u0 * sampler_.scaleU);
        t.v = static_cast<int>(v0 * sampler_.scaleV);
        if (length == kSpanStep) {
            // Dividing by 16 and multiplying by 1/16 round the same real number.
            t.du = static_cast<int>((u1 - u0) * sampler_.scaleU * (1.0f / kSpanStep));
            t.dv = static_cast<int>((v1 - v0) * sampler_.scaleV * (1.0f / kSpanStep));
        } else {
            t.du = static_cast<int>((u1 - u0) * sampler_.scaleU / n);
            t.dv = static_cast<int>((v1 - v0) * sampler_.scaleV / n);
        }
        return t;
    }

private:
    const TriangleSetup& s_;
    const TextureSampler& sampler_;
    float uw_, vw_, iw_;
    bool carried_ = false;
    float carriedU_ = 0, carriedV_ = 0;
};

// The general span loop: any state, one pixel at a time.
SpanFn GeneralSpan(Blend blend, bool textured, bool bilinear, bool gouraud);

// Vector span loops of one instruction set for the states the game draws, each drawing the rows
// of a triangle; null for a state they do not cover (the general loop draws it).
struct SpanKey {
    Blend blend;
    bool textured, bilinear, keyed, zTest, zWrite, tinted;
};
template <Blend kBlend>
RowsFn VectorSpanSse2(const SpanKey& key);
template <Blend kBlend>
RowsFn VectorSpanSse41(const SpanKey& key);
template <Blend kBlend>
RowsFn VectorSpanAvx2(const SpanKey& key);
template <Blend kBlend>
RowsFn VectorSpanAvx512(const SpanKey& key);

// Each set's loops of one blend are made in a file of their own.
#define RASTER_VECTOR_SPAN_BLENDS(set)              \
    template <>                                     \
    RowsFn set<Blend::kOpaque>(const SpanKey& key); \
    template <>                                     \
    RowsFn set<Blend::kAlpha>(const SpanKey& key);  \
    template <>                                     \
    RowsFn set<Blend::kAdd>(const SpanKey& key);    \
    template <>                                     \
    RowsFn set<Blend::kMultiply>(const SpanKey& key);
RASTER_VECTOR_SPAN_BLENDS(VectorSpanSse2)
RASTER_VECTOR_SPAN_BLENDS(VectorSpanSse41)
RASTER_VECTOR_SPAN_BLENDS(VectorSpanAvx2)
RASTER_VECTOR_SPAN_BLENDS(VectorSpanAvx512)
#undef RASTER_VECTOR_SPAN_BLENDS

}  // namespace raster::detail
