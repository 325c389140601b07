#include "raster/raster.h"

#include <algorithm>
#include <cmath>

namespace raster {
namespace {

// Clip-space vertices kept within this many viewport half-sizes of the centre, so screen
// coordinates stay well inside float precision.
constexpr float kGuardBand = 8.0f;
constexpr float kMinW = 1e-5f;
constexpr int kMaxPolygon = 16;
constexpr int kSpanStep = 16;  // pixels between two exact perspective divisions

struct ScreenVertex {
    float x, y, z, iw, uw, vw, r, g, b, a;
};

// Attribute gradients of one triangle over the screen.
struct Plane {
    float at0, dx, dy;  // value at (x0, y0) and its change per pixel in x and y
};

struct TriangleSetup {
    float x0, y0;
    Plane z, iw, uw, vw, r, g, b, a;
    bool gouraud;
};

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

inline bool IsPow2(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

struct TextureSampler {
    const Texture* texture = nullptr;
    const uint16_t* texels = nullptr;
    int pitch = 0;  // in texels
    int width = 0, height = 0;
    bool pow2 = false;  // both sides powers of two: wrap by masking
    bool keyed = false;

    void Init(const Texture* t, bool usable) {
        texture = t;
        if (!usable) return;
        texels = t->texels;
        pitch = t->pitch / 2;
        width = t->width;
        height = t->height;
        pow2 = IsPow2(width) && IsPow2(height);
        keyed = t->colorKeyed || t->blackTransparent;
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
    uint16_t Bilinear(int u16, int v16) const { return Unspread(BilinearSpread(u16, v16)); }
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

// Texture coordinates in 16.16 texels for a chunk of the span.
struct TexStep {
    int u, v, du, dv;
};

inline TexStep ChunkCoordinates(float uw, float vw, float iw, float uwEnd, float vwEnd, float iwEnd,
                                int length, const Texture& texture) {
    // The chunk's end lies one pixel past the span and may fall just outside the triangle.
    if (!(iw > 1e-12f)) iw = 1e-12f;
    if (!(iwEnd > 1e-12f)) iwEnd = iw;
    float w0 = 1.0f / iw, w1 = 1.0f / iwEnd;
    float u0 = uw * w0, v0 = vw * w0, u1 = uwEnd * w1, v1 = vwEnd * w1;
    float shiftU = std::floor(u0), shiftV = std::floor(v0);
    u0 -= shiftU;
    u1 -= shiftU;
    v0 -= shiftV;
    v1 -= shiftV;
    constexpr float kLimit = 16000.0f;
    float su = static_cast<float>(texture.width) * 65536.0f;
    float sv = static_cast<float>(texture.height) * 65536.0f;
    if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1)) {
        u0 = v0 = u1 = v1 = 0;  // coordinates past float range sample one texel
    }
    u1 = std::clamp(u1, -kLimit / texture.width, kLimit / texture.width);
    v1 = std::clamp(v1, -kLimit / texture.height, kLimit / texture.height);
    TexStep t;
    t.u = static_cast<int>(u0 * su);
    t.v = static_cast<int>(v0 * sv);
    t.du = length > 0 ? static_cast<int>((u1 - u0) * su / static_cast<float>(length)) : 0;
    t.dv = length > 0 ? static_cast<int>((v1 - v0) * sv / static_cast<float>(length)) : 0;
    return t;
}

struct SpanContext {
    const Target* target;
    const State* state;
    const TriangleSetup* setup;
    TextureSampler sampler;
    bool zTest, zWrite;
};

// Depth in 16.16 fixed point of the 0..65535 z range.
inline uint32_t DepthFixed(float z) {
    z = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
    return static_cast<uint32_t>(static_cast<double>(z) * 65535.0 * 65536.0);
}

inline uint16_t Modulate(uint16_t texel, int r, int g, int b) {
    int tr = texel >> 11, tg = (texel >> 5) & 63, tb = texel & 31;
    return static_cast<uint16_t>((((tr * r + 128) >> 8) << 11) | (((tg * g + 128) >> 8) << 5) |
                                 ((tb * b + 128) >> 8));
}

// Saturating per-channel sum of two spread pixels.
inline uint16_t AddSaturate(uint32_t a, uint32_t b) {
    uint32_t sum = a + b;
    uint32_t carry = sum & 0x08010020u;  // the bit above blue, red and green
    uint32_t greenCarry = carry & 0x08000000u;
    uint32_t otherCarry = carry & ~0x08000000u;
    uint32_t saturate = (otherCarry - (otherCarry >> 5)) | (greenCarry - (greenCarry >> 6));
    return Unspread(sum | saturate);
}

inline int MulChannel(int a, int b, int bits) {
    int x = a * b;
    return (x + (x >> bits) + 1) >> bits;  // a * b / (2^bits - 1), exact at the ends
}

inline uint16_t MultiplyPixels(uint16_t d, uint16_t s) {
    int r = MulChannel(d >> 11, s >> 11, 5);
    int g = MulChannel((d >> 5) & 63, (s >> 5) & 63, 6);
    int b = MulChannel(d & 31, s & 31, 5);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// Source over destination with a 5-bit alpha.
inline uint16_t AlphaBlend(uint16_t d, uint32_t s, uint32_t alpha5) {
    return Unspread(LerpSpread(Spread(d), s, alpha5));
}

template <Blend kBlend, bool kTextured, bool kBilinear, bool kGouraud>
void DrawSpan(const SpanContext& c, int y, int xStart, int xEnd) {
    const TriangleSetup& s = *c.setup;
    const Target& t = *c.target;
    uint16_t* color = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.color) +
                                                  static_cast<ptrdiff_t>(y) * t.colorPitch);
    uint16_t* depth = t.depth
                          ? reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.depth) +
                                                        static_cast<ptrdiff_t>(y) * t.depthPitch)
                          : nullptr;
    const bool zTest = c.zTest && depth;
    const bool zWrite = c.zWrite && depth;
    const bool zUsed = zTest || zWrite;
    float px = static_cast<float>(xStart) + 0.5f - s.x0;
    float py = static_cast<float>(y) + 0.5f - s.y0;
    auto at = [&](const Plane& p) { return p.at0 + p.dx * px + p.dy * py; };
    const int length = xEnd - xStart;
    uint32_t z = 0;
    int32_t dz = 0;
    if (zUsed) {
        float z0 = at(s.z);
        uint32_t zEndFixed = DepthFixed(z0 + s.z.dx * static_cast<float>(length - 1));
        z = DepthFixed(z0);
        dz = length > 1 ? static_cast<int32_t>((static_cast<int64_t>(zEndFixed) - z) / (length - 1))
                        : 0;
    }
    float r = at(s.r), g = at(s.g), b = at(s.b), a = at(s.a);
    float iw = 0, uw = 0, vw = 0;
    if constexpr (kTextured) {
        iw = at(s.iw);
        uw = at(s.uw);
        vw = at(s.vw);
    }
    int cr = Clamp255(r), cg = Clamp255(g), cb = Clamp255(b), ca = Clamp255(a);
    const bool white = !kGouraud && cr == 255 && cg == 255 && cb == 255;
    uint16_t flat = Pack(cr, cg, cb);
    uint32_t alpha5 = static_cast<uint32_t>((ca * 32 + 127) / 255);
    const TextureSampler sampler = c.sampler;
    const bool keyed = kTextured && sampler.keyed;
    int x = xStart;
    while (x < xEnd) {
        int chunk = std::min(kSpanStep, xEnd - x);
        TexStep tex{};
        if constexpr (kTextured) {
            float n = static_cast<float>(chunk);
            tex = ChunkCoordinates(uw, vw, iw, uw + s.uw.dx * n, vw + s.vw.dx * n, iw + s.iw.dx * n,
                                   chunk, *c.sampler.texture);
            iw += s.iw.dx * n;
            uw += s.uw.dx * n;
            vw += s.vw.dx * n;
        }
        for (int i = 0; i < chunk; ++i, ++x) {
            uint16_t zValue = static_cast<uint16_t>(z >> 16);
            z += static_cast<uint32_t>(dz);
            int tu = tex.u, tv = tex.v;
            if constexpr (kTextured) {
                tex.u += tex.du;
                tex.v += tex.dv;
            }
            if constexpr (kGouraud) {
                cr = Clamp255(r);
                cg = Clamp255(g);
                cb = Clamp255(b);
                ca = Clamp255(a);
                r += s.r.dx;
                g += s.g.dx;
                b += s.b.dx;
                a += s.a.dx;
                flat = Pack(cr, cg, cb);
                alpha5 = static_cast<uint32_t>((ca * 32 + 127) / 255);
            }
            if (zTest && zValue > depth[x]) continue;
            uint32_t src = Spread(flat);  // spread, ready for the blends
            if constexpr (kTextured) {
                if constexpr (kBilinear) {
                    if (keyed && sampler.Transparent(sampler.Nearest(tu, tv))) continue;
                    src = sampler.BilinearSpread(tu, tv);
                } else {
                    uint16_t texel = sampler.Nearest(tu, tv);
                    if (keyed && sampler.Transparent(texel)) continue;
                    src = Spread(texel);
                }
                if (!white) src = Spread(Modulate(Unspread(src), cr, cg, cb));
            }
            if (zWrite) depth[x] = zValue;
            if constexpr (kBlend == Blend::kOpaque) {
                color[x] = Unspread(src);
            } else if constexpr (kBlend == Blend::kAlpha) {
                color[x] = AlphaBlend(color[x], src, alpha5);
            } else if constexpr (kBlend == Blend::kAdd) {
                color[x] = AddSaturate(Spread(color[x]), src);
            } else {
                color[x] = MultiplyPixels(color[x], Unspread(src));
            }
        }
    }
}

using SpanFn = void (*)(const SpanContext&, int, int, int);

template <Blend kBlend>
SpanFn PickSpan(bool textured, bool bilinear, bool gouraud) {
    if (!textured) {
        return gouraud ? DrawSpan<kBlend, false, false, true>
                       : DrawSpan<kBlend, false, false, false>;
    }
    if (bilinear) {
        return gouraud ? DrawSpan<kBlend, true, true, true> : DrawSpan<kBlend, true, true, false>;
    }
    return gouraud ? DrawSpan<kBlend, true, false, true> : DrawSpan<kBlend, true, false, false>;
}

SpanFn SelectSpan(Blend blend, bool textured, bool bilinear, bool gouraud) {
    switch (blend) {
        case Blend::kAlpha:
            return PickSpan<Blend::kAlpha>(textured, bilinear, gouraud);
        case Blend::kAdd:
            return PickSpan<Blend::kAdd>(textured, bilinear, gouraud);
        case Blend::kMultiply:
            return PickSpan<Blend::kMultiply>(textured, bilinear, gouraud);
        case Blend::kOpaque:
        default:
            return PickSpan<Blend::kOpaque>(textured, bilinear, gouraud);
    }
}

struct DrawContext {
    const Target* target;
    ClipRect clip;
    Viewport viewport;
    const State* state;
    bool textured;
    TextureSampler sampler;
    Extents* extents;
};

Plane MakePlane(float a0, float a1, float a2, float dx1, float dy1, float dx2, float dy2,
                float invArea) {
    Plane p;
    p.at0 = a0;
    p.dx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) * invArea;
    p.dy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) * invArea;
    return p;
}

// x of the edge from `top` to `bottom` (top.y < bottom.y) at height y.
inline float EdgeX(const ScreenVertex& top, const ScreenVertex& bottom, float y) {
    return top.x + (y - top.y) * ((bottom.x - top.x) / (bottom.y - top.y));
}

// Orders two edge end points so that the same edge is always walked the same way.
inline void OrderEdge(const ScreenVertex*& a, const ScreenVertex*& b) {
    if (a->y > b->y || (a->y == b->y && a->x > b->x)) std::swap(a, b);
}

void RasteriseTriangle(const DrawContext& dc, const ScreenVertex& v0, const ScreenVertex& v1,
                       const ScreenVertex& v2) {
    float dx1 = v1.x - v0.x, dy1 = v1.y - v0.y, dx2 = v2.x - v0.x, dy2 = v2.y - v0.y;
    float area = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(area) > 1e-8f)) return;
    Cull cull = dc.state->cull;
    if ((cull == Cull::kClockwise && area > 0) || (cull == Cull::kCounterClockwise && area < 0)) {
        return;
    }
    const ScreenVertex* s[3] = {&v0, &v1, &v2};
    std::sort(s, s + 3, [](const ScreenVertex* a, const ScreenVertex* b) {
        return a->y < b->y || (a->y == b->y && a->x < b->x);
    });
    const ScreenVertex &top = *s[0], &mid = *s[1], &bottom = *s[2];
    const ClipRect& clip = dc.clip;
    int yStart = std::max(clip.top, static_cast<int>(std::ceil(top.y - 0.5f)));
    int yEnd = std::min(clip.bottom, static_cast<int>(std::ceil(bottom.y - 0.5f)));
    if (yStart >= yEnd) return;
    float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    if (maxX < static_cast<float>(clip.left) || minX > static_cast<float>(clip.right)) return;

    float invArea = 1.0f / area;
    TriangleSetup setup;
    setup.x0 = v0.x;
    setup.y0 = v0.y;
    auto plane = [&](float ScreenVertex::*field) {
        return MakePlane(v0.*field, v1.*field, v2.*field, dx1, dy1, dx2, dy2, invArea);
    };
    setup.z = plane(&ScreenVertex::z);
    setup.r = plane(&ScreenVertex::r);
    setup.g = plane(&ScreenVertex::g);
    setup.b = plane(&ScreenVertex::b);
    setup.a = plane(&ScreenVertex::a);
    setup.gouraud = !(v0.r == v1.r && v1.r == v2.r && v0.g == v1.g && v1.g == v2.g &&
                      v0.b == v1.b && v1.b == v2.b && v0.a == v1.a && v1.a == v2.a);
    if (dc.textured) {
        setup.iw = plane(&ScreenVertex::iw);
        setup.uw = plane(&ScreenVertex::uw);
        setup.vw = plane(&ScreenVertex::vw);
    }
    SpanContext span{dc.target, dc.state, &setup, dc.sampler, dc.state->zTest, dc.state->zWrite};
    SpanFn fn = SelectSpan(dc.state->blend, dc.textured, dc.state->filter == Filter::kBilinear,
                           setup.gouraud);

    // The long edge runs top to bottom; the short ones top to mid and mid to bottom.
    const ScreenVertex *la = &top, *lb = &bottom, *ua = &top, *ub = &mid, *wa = &mid, *wb = &bottom;
    OrderEdge(la, lb);
    OrderEdge(ua, ub);
    OrderEdge(wa, wb);
    bool longOnLeft =
        (mid.x - top.x) * (bottom.y - top.y) - (bottom.x - top.x) * (mid.y - top.y) > 0;
    int drawnLeft = clip.right, drawnRight = clip.left, drawnTop = yEnd, drawnBottom = yStart;
    for (int y = yStart; y < yEnd; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        float xLong = EdgeX(*la, *lb, cy);
        float xShort = cy < mid.y ? EdgeX(*ua, *ub, cy) : EdgeX(*wa, *wb, cy);
        float xl = longOnLeft ? xLong : xShort;
        float xr = longOnLeft ? xShort : xLong;
        int xs = std::max(clip.left, static_cast<int>(std::ceil(xl - 0.5f)));
        int xe = std::min(clip.right, static_cast<int>(std::ceil(xr - 0.5f)));
        if (xs >= xe) continue;
        fn(span, y, xs, xe);
        drawnLeft = std::min(drawnLeft, xs);
        drawnRight = std::max(drawnRight, xe);
        drawnTop = std::min(drawnTop, y);
        drawnBottom = std::max(drawnBottom, y + 1);
    }
    if (dc.extents && drawnLeft < drawnRight) {
        Extents& e = *dc.extents;
        e.minX = std::min(e.minX, static_cast<float>(drawnLeft));
        e.maxX = std::max(e.maxX, static_cast<float>(drawnRight));
        e.minY = std::min(e.minY, static_cast<float>(drawnTop));
        e.maxY = std::max(e.maxY, static_cast<float>(drawnBottom));
    }
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    auto l = [t](float p, float q) { return p + (q - p) * t; };
    return {l(a.x, b.x), l(a.y, b.y), l(a.z, b.z), l(a.w, b.w), l(a.r, b.r),
            l(a.g, b.g), l(a.b, b.b), l(a.a, b.a), l(a.u, b.u), l(a.v, b.v)};
}

// Signed distances to the clip planes; inside when >= 0.
constexpr int kPlaneCount = 7;
inline float PlaneDistance(const Vertex& v, int plane) {
    switch (plane) {
        case 0:
            return v.z;  // near
        case 1:
            return v.w - v.z;  // far
        case 2:
            return v.w - kMinW;
        case 3:
            return kGuardBand * v.w + v.x;
        case 4:
            return kGuardBand * v.w - v.x;
        case 5:
            return kGuardBand * v.w + v.y;
        default:
            return kGuardBand * v.w - v.y;
    }
}

int ClipPolygon(Vertex* poly, int count) {
    Vertex scratch[kMaxPolygon];
    for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane) {
        bool allInside = true;
        for (int i = 0; i < count; ++i) {
            if (PlaneDistance(poly[i], plane) < 0) {
                allInside = false;
                break;
            }
        }
        if (allInside) continue;
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const Vertex& a = poly[i];
            const Vertex& b = poly[(i + 1) % count];
            float da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
            if (da >= 0 && out < kMaxPolygon) scratch[out++] = a;
            if ((da >= 0) != (db >= 0) && out < kMaxPolygon) {
                scratch[out++] = Lerp(a, b, da / (da - db));
            }
        }
        std::copy(scratch, scratch + out, poly);
        count = out;
    }
    return count;
}

ScreenVertex Project(const DrawContext& dc, const Vertex& v) {
    float iw = 1.0f / v.w;
    const Viewport& vp = dc.viewport;
    auto clamp01 = [](float c) { return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c); };
    ScreenVertex s;
    s.x = vp.left + (v.x * iw + 1.0f) * 0.5f * vp.width;
    s.y = vp.top + (1.0f - v.y * iw) * 0.5f * vp.height;
    s.z = v.z * iw;
    s.iw = iw;
    s.uw = v.u * iw;
    s.vw = v.v * iw;
    s.r = clamp01(v.r);
    s.g = clamp01(v.g);
    s.b = clamp01(v.b);
    s.a = clamp01(v.a);
    return s;
}

void DrawOne(const DrawContext& dc, const Vertex& a, const Vertex& b, const Vertex& c) {
    Vertex poly[kMaxPolygon] = {a, b, c};
    int count = ClipPolygon(poly, 3);
    if (count < 3) return;
    ScreenVertex screen[kMaxPolygon];
    for (int i = 0; i < count; ++i)
        screen[i] = Project(dc, poly[i]);
    for (int i = 1; i + 1 < count; ++i)
        RasteriseTriangle(dc, screen[0], screen[i], screen[i + 1]);
}

bool MakeContext(const Target& target, const Viewport& viewport, const State& state,
                 Extents* extents, DrawContext& dc) {
    if (!target.color || target.width <= 0 || target.height <= 0) return false;
    dc.target = &target;
    ClipRect clip = target.clip;
    if (clip.left == 0 && clip.top == 0 && clip.right == 0 && clip.bottom == 0) {
        clip = {0, 0, target.width, target.height};
    }
    clip.left = std::max(0, clip.left);
    clip.top = std::max(0, clip.top);
    clip.right = std::min(target.width, clip.right);
    clip.bottom = std::min(target.height, clip.bottom);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return false;
    dc.clip = clip;
    dc.viewport = viewport;
    dc.state = &state;
    const Texture* tex = state.texture;
    dc.textured = tex && tex->texels && tex->width > 0 && tex->height > 0;
    dc.sampler.Init(tex, dc.textured);
    dc.extents = extents;
    return true;
}

}  // namespace

void DrawTriangles(const Target& target, const Viewport& viewport, const State& state,
                   const Vertex* vertices, size_t count, Extents* extents) {
    DrawContext dc;
    if (!vertices || !MakeContext(target, viewport, state, extents, dc)) return;
    for (size_t i = 0; i + 2 < count; i += 3) {
        DrawOne(dc, vertices[i], vertices[i + 1], vertices[i + 2]);
    }
}

void DrawStrip(const Target& target, const Viewport& viewport, const State& state,
               const Vertex* vertices, size_t count, Extents* extents) {
    DrawContext dc;
    if (!vertices || !MakeContext(target, viewport, state, extents, dc)) return;
    for (size_t i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) {
            DrawOne(dc, vertices[i], vertices[i + 1], vertices[i + 2]);
        } else {
            DrawOne(dc, vertices[i + 1], vertices[i], vertices[i + 2]);
        }
    }
}

void DrawIndexed(const Target& target, const Viewport& viewport, const State& state,
                 const Vertex* vertices, size_t vertexCount, const uint32_t* indexes,
                 size_t indexCount, Extents* extents) {
    DrawContext dc;
    if (!vertices || !indexes || !MakeContext(target, viewport, state, extents, dc)) return;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        uint32_t a = indexes[i], b = indexes[i + 1], c = indexes[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        DrawOne(dc, vertices[a], vertices[b], vertices[c]);
    }
}

}  // namespace raster
