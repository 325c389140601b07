// The general span loop: every state, one pixel at a time. The vector loops reproduce it for
// the states the game draws; it draws the rest (Gouraud shading, textures of other sizes than
// powers of two, z written without a test).
#include <algorithm>
#include <cmath>

#include "raster/span.h"

namespace raster::detail {
namespace {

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
    uint16_t* color = Row(t.color, t.colorPitch, y);
    uint16_t* depth = t.depth ? Row(t.depth, t.depthPitch, y) : nullptr;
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
    const TextureSampler sampler = *c.sampler;
    const bool keyed = kTextured && sampler.keyed;
    int x = xStart;
    while (x < xEnd) {
        int chunk = std::min(kSpanStep, xEnd - x);
        TexStep tex{};
        if constexpr (kTextured) {
            float n = static_cast<float>(chunk);
            tex = ChunkCoordinates(uw, vw, iw, uw + s.uw.dx * n, vw + s.vw.dx * n, iw + s.iw.dx * n,
                                   chunk, *c.sampler->texture);
            iw += s.iw.dx * n;
            uw += s.uw.dx * n;
            vw += s.vw.dx * n;
        }
        for (int i = 0; i < chunk; ++i, ++x) {
            const uint16_t zValue = zUsed ? DepthCode(z) : 0;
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
            if (zTest && !DepthPasses(zValue, depth[x])) continue;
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

}  // namespace

SpanFn GeneralSpan(Blend blend, bool textured, bool bilinear, bool gouraud) {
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

}  // namespace raster::detail
