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

struct Pixel {
    int r, g, b;
};

inline int Clamp255(float v) {
    int i = static_cast<int>(v * 255.0f + 0.5f);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

inline Pixel Unpack(uint16_t p) {
    int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

inline uint16_t Pack(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline int Mul255(int a, int b) {
    int x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

inline int WrapIndex(int i, int size, bool pow2) {
    if (pow2) return i & (size - 1);
    i %= size;
    return i < 0 ? i + size : i;
}

struct TextureSampler {
    const Texture* texture;
    bool pow2w, pow2h;

    const uint16_t* Row(int y) const {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(texture->texels) +
                                                 static_cast<ptrdiff_t>(y) * texture->pitch);
    }
    uint16_t Nearest(int u16, int v16) const {
        int x = WrapIndex(u16 >> 16, texture->width, pow2w);
        int y = WrapIndex(v16 >> 16, texture->height, pow2h);
        return Row(y)[x];
    }
    bool Transparent(uint16_t texel) const {
        return (texture->colorKeyed && texel == texture->colorKey) ||
               (texture->blackTransparent && texel == 0);
    }
    Pixel Bilinear(int u16, int v16) const {
        int us = u16 - 32768, vs = v16 - 32768;
        int fx = (us >> 8) & 255, fy = (vs >> 8) & 255;
        int x0 = WrapIndex(us >> 16, texture->width, pow2w);
        int x1 = WrapIndex((us >> 16) + 1, texture->width, pow2w);
        int y0 = WrapIndex(vs >> 16, texture->height, pow2h);
        int y1 = WrapIndex((vs >> 16) + 1, texture->height, pow2h);
        const uint16_t* r0 = Row(y0);
        const uint16_t* r1 = Row(y1);
        Pixel p00 = Unpack(r0[x0]), p10 = Unpack(r0[x1]), p01 = Unpack(r1[x0]),
              p11 = Unpack(r1[x1]);
        int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
            w11 = fx * fy;
        return {(p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11) >> 16,
                (p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11) >> 16,
                (p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11) >> 16};
    }
};

inline bool IsPow2(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Texture coordinates in 16.16 texels for a chunk of the span.
struct TexStep {
    int u, v, du, dv;
};

inline TexStep ChunkCoordinates(float uw, float vw, float iw, float uwEnd, float vwEnd, float iwEnd,
                                int length, const Texture& texture) {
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
    float px = static_cast<float>(xStart) + 0.5f - s.x0;
    float py = static_cast<float>(y) + 0.5f - s.y0;
    auto at = [&](const Plane& p) { return p.at0 + p.dx * px + p.dy * py; };
    float z = at(s.z);
    float r = at(s.r), g = at(s.g), b = at(s.b), a = at(s.a);
    float iw = 0, uw = 0, vw = 0;
    if constexpr (kTextured) {
        iw = at(s.iw);
        uw = at(s.uw);
        vw = at(s.vw);
    }
    int cr = Clamp255(r), cg = Clamp255(g), cb = Clamp255(b), ca = Clamp255(a);
    const bool white = cr == 255 && cg == 255 && cb == 255;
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
            float zc = z;
            z += s.z.dx;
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
            }
            uint16_t zValue = 0;
            if (zTest || zWrite) {
                float zz = zc < 0.0f ? 0.0f : (zc > 1.0f ? 1.0f : zc);
                zValue = static_cast<uint16_t>(zz * 65535.0f);
                if (zTest && zValue > depth[x]) continue;
            }
            int sr = cr, sg = cg, sb = cb;
            if constexpr (kTextured) {
                uint16_t texel = c.sampler.Nearest(tu, tv);
                if (c.sampler.Transparent(texel)) continue;
                if constexpr (kBlend == Blend::kOpaque && !kBilinear && !kGouraud) {
                    if (white) {
                        if (zWrite) depth[x] = zValue;
                        color[x] = texel;
                        continue;
                    }
                }
                Pixel p = kBilinear ? c.sampler.Bilinear(tu, tv) : Unpack(texel);
                sr = Mul255(p.r, cr);
                sg = Mul255(p.g, cg);
                sb = Mul255(p.b, cb);
            }
            if (zWrite) depth[x] = zValue;
            if constexpr (kBlend == Blend::kOpaque) {
                color[x] = Pack(sr, sg, sb);
            } else {
                Pixel d = Unpack(color[x]);
                if constexpr (kBlend == Blend::kAlpha) {
                    color[x] = Pack(Mul255(sr, ca) + Mul255(d.r, 255 - ca),
                                    Mul255(sg, ca) + Mul255(d.g, 255 - ca),
                                    Mul255(sb, ca) + Mul255(d.b, 255 - ca));
                } else if constexpr (kBlend == Blend::kAdd) {
                    color[x] = Pack(std::min(255, sr + d.r), std::min(255, sg + d.g),
                                    std::min(255, sb + d.b));
                } else {
                    color[x] = Pack(Mul255(d.r, sr), Mul255(d.g, sg), Mul255(d.b, sb));
                }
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
    dc.sampler = {tex, dc.textured && IsPow2(tex->width), dc.textured && IsPow2(tex->height)};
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
