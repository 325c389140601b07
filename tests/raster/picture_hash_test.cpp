// The rasteriser's pictures, colour and depth, pinned by hashes over a table of draw states:
// every change to the inner loops must draw the same pixels and depths as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "raster/raster.h"
#include "raster/span.h"

namespace {

// Deterministic pseudo-random numbers, the same on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() & 0xFFFF) / 65535.0f;
    }

private:
    uint32_t state_;
};

uint64_t Fnv1a(const std::vector<uint16_t>& words) {
    uint64_t h = 1469598103934665603ull;
    for (uint16_t w : words) {
        h = (h ^ (w & 0xFF)) * 1099511628211ull;
        h = (h ^ (w >> 8)) * 1099511628211ull;
    }
    return h;
}

// kGlow: black blocks of 8 x 8 texels between coloured ones, as effect textures are black
// around their shapes.
enum class TextureKind { kNone, kPow2, kOddSize, kColorKey, kBlackDecal, kGlow };
// kDim: a tint that rounds most texels of an additive draw to black.
enum class Tint { kWhite, kFlat, kGouraud, kDim };
enum class Geometry { kScatter, kClipped, kRoom, kFloor };

struct Case {
    const char* name;
    raster::Filter filter;
    raster::Blend blend;
    bool zTest, zWrite;
    TextureKind texture;
    Tint tint;
    Geometry geometry;
    uint64_t colorHash, depthHash;
};

// A target of odd size with a patterned colour and depth buffer, so that blends, z tests and
// bands of any height all see varied data.
struct Canvas {
    static constexpr int kWidth = 157, kHeight = 119;
    std::vector<uint16_t> color, depth;
    Canvas() : color(kWidth * kHeight), depth(kWidth * kHeight) {
        Random random(7);
        for (size_t i = 0; i < color.size(); ++i) {
            color[i] = static_cast<uint16_t>(random.Next());
            // Depths from 0.3 to 0.92 of the range, in the z-buffer's code.
            const uint32_t z = 20000 + random.Next() % 40000;
            depth[i] = raster::detail::DepthCode(z << 16);
        }
    }
    raster::Target Target(bool clipped) {
        raster::Target t;
        t.color = color.data();
        t.colorPitch = kWidth * 2;
        t.depth = depth.data();
        t.depthPitch = kWidth * 2;
        t.width = kWidth;
        t.height = kHeight;
        if (clipped) t.clip = {9, 5, kWidth - 13, kHeight - 7};
        return t;
    }
};

struct TextureImage {
    std::vector<uint16_t> texels;
    raster::Texture view;
    TextureImage(TextureKind kind) {
        const int width = kind == TextureKind::kOddSize ? 23 : 64;
        const int height = kind == TextureKind::kOddSize ? 19 : 32;
        const int pitch = width + 3;  // rows padded past the width
        texels.assign(static_cast<size_t>(pitch) * height, 0xDEAD);
        Random random(11);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint16_t t = static_cast<uint16_t>(random.Next());
                if ((x / 4 + y / 4) % 5 == 0) t = kind == TextureKind::kBlackDecal ? 0 : 0xF81F;
                if (kind == TextureKind::kGlow && (x / 8 + y / 8) % 2 == 0) t = 0;
                texels[static_cast<size_t>(y) * pitch + x] = t;
            }
        }
        view = {texels.data(), width, height, pitch * 2};
        view.colorKeyed = kind == TextureKind::kColorKey;
        view.colorKey = 0xF81F;
        view.blackTransparent = kind == TextureKind::kBlackDecal;
    }
};

void Paint(raster::Vertex& v, Tint tint, Random& random) {
    if (tint == Tint::kWhite) return;
    if (tint == Tint::kFlat) {
        v.r = 0.8f, v.g = 0.45f, v.b = 0.3f, v.a = 0.6f;
        return;
    }
    if (tint == Tint::kDim) {
        v.r = 0.05f, v.g = 0.03f, v.b = 0.1f, v.a = 0.6f;
        return;
    }
    v.r = random.Uniform(-0.1f, 1.1f);
    v.g = random.Uniform(0, 1);
    v.b = random.Uniform(0, 1);
    v.a = random.Uniform(0, 1);
}

// Overlapping triangles at varied depth and perspective, mostly on screen.
std::vector<raster::Vertex> Scatter(Tint tint, float reach) {
    Random random(3);
    std::vector<raster::Vertex> out;
    for (int i = 0; i < 24 * 3; ++i) {
        raster::Vertex v;
        v.w = random.Uniform(0.4f, 3.0f);
        v.x = random.Uniform(-reach, reach) * v.w;
        v.y = random.Uniform(-reach, reach) * v.w;
        v.z = random.Uniform(-0.2f, 1.2f) * v.w;
        if (reach <= 1.2f) v.z = random.Uniform(0.05f, 0.95f) * v.w;
        v.u = random.Uniform(-2, 3);
        v.v = random.Uniform(-2, 3);
        Paint(v, tint, random);
        out.push_back(v);
    }
    return out;
}

// A floor of 16 x 24 quads seen from above and ahead, receding into the distance.
std::vector<raster::Vertex> Room(Tint tint) {
    Random random(5);
    auto corner = [&](int i, int j) {
        const float x = static_cast<float>(i) - 8.0f, z = static_cast<float>(j) * 0.9f + 0.3f;
        const float y = -2.0f + 0.05f * static_cast<float>((i * 7 + j * 3) % 5);
        raster::Vertex v;
        v.x = x * 0.9f;
        v.y = y + 0.2f * z;
        v.w = z;
        v.z = (z - 0.25f) * 0.3f;  // nearer than the canvas's stored depths
        v.u = static_cast<float>(i) * 0.5f;
        v.v = static_cast<float>(j) * 0.5f;
        Paint(v, tint, random);
        return v;
    };
    std::vector<raster::Vertex> out;
    for (int j = 0; j < 24; ++j) {
        for (int i = 0; i < 16; ++i) {
            raster::Vertex a = corner(i, j), b = corner(i + 1, j), c = corner(i, j + 1),
                           d = corner(i + 1, j + 1);
            out.insert(out.end(), {a, c, b, b, c, d});
        }
    }
    return out;
}

// A quad past every side of the canvas, steeply receding: spans as wide as the canvas, many
// perspective steps each, the far rows squeezed to a few texels.
std::vector<raster::Vertex> Floor(Tint tint) {
    Random random(9);
    auto corner = [&](float x, float y, float w, float u, float v) {
        raster::Vertex out;
        out.x = x * w;
        out.y = y * w;
        out.z = (0.05f + 0.2f * w) * w * 0.25f;
        out.w = w;
        out.u = u;
        out.v = v;
        Paint(out, tint, random);
        return out;
    };
    return {corner(-1.3f, 1.2f, 3.7f, -0.3f, 0.1f), corner(1.25f, 1.15f, 3.9f, 5.7f, -0.2f),
            corner(-1.2f, -1.3f, 0.45f, 0.2f, 6.3f), corner(1.3f, -1.25f, 0.5f, 6.1f, 5.9f)};
}

struct Picture {
    uint64_t colorHash, depthHash;
    raster::Extents extents;
};

// Draws the case's geometry, each call at once or (`queued`) all calls queued and finished
// together, as a frame's draws are.
Picture Draw(const Case& c, bool queued) {
    Canvas canvas;
    TextureImage image(c.texture);
    raster::State state;
    state.filter = c.filter;
    state.blend = c.blend;
    state.zTest = c.zTest;
    state.zWrite = c.zWrite;
    if (c.texture != TextureKind::kNone) state.texture = &image.view;
    const raster::Viewport viewport{-3.5f, 2.25f, Canvas::kWidth + 5.0f, Canvas::kHeight - 3.0f};
    Picture p{};
    const bool clipped = c.geometry == Geometry::kClipped;
    raster::Target target = canvas.Target(clipped);
    const auto triangles = queued ? raster::QueueTriangles : raster::DrawTriangles;
    const auto strip = queued ? raster::QueueStrip : raster::DrawStrip;
    const auto indexed = queued ? raster::QueueIndexed : raster::DrawIndexed;
    if (c.geometry == Geometry::kFloor) {
        std::vector<raster::Vertex> floor = Floor(c.tint);
        strip(target, viewport, state, floor.data(), floor.size(), &p.extents);
    } else if (c.geometry == Geometry::kRoom) {
        std::vector<raster::Vertex> room = Room(c.tint);
        // In calls of a few quads each, as the particles and faces of a frame come.
        for (size_t first = 0; first < room.size(); first += 6 * 7) {
            triangles(target, viewport, state, room.data() + first,
                      std::min<size_t>(6 * 7, room.size() - first), &p.extents);
        }
    } else {
        std::vector<raster::Vertex> v = Scatter(c.tint, clipped ? 12.0f : 1.2f);
        // Lists, a strip and indexes: every entry point reaches the same spans.
        triangles(target, viewport, state, v.data(), 36, &p.extents);
        strip(target, viewport, state, v.data() + 36, 18, &p.extents);
        std::vector<uint32_t> indexes;
        for (uint32_t i = 0; i < 18; ++i)
            indexes.push_back(static_cast<uint32_t>(v.size()) - 1 - i * 2 % 18);
        indexes.push_back(1000);  // a triangle naming a missing vertex is skipped
        indexes.push_back(0);
        indexes.push_back(1);
        indexed(target, viewport, state, v.data(), v.size(), indexes.data(), indexes.size(),
                &p.extents);
    }
    if (queued) raster::Finish();
    p.colorHash = Fnv1a(canvas.color);
    p.depthHash = Fnv1a(canvas.depth);
    return p;
}

using raster::Blend;
using raster::Filter;
constexpr Filter kNear = Filter::kNearest, kBi = Filter::kBilinear;
constexpr TextureKind kTex = TextureKind::kPow2;

// Recorded from the rasteriser before its inner loops were specialised.
const Case kCases[] = {
    {"nearest_opaque", kNear, Blend::kOpaque, true, true, kTex, Tint::kWhite, Geometry::kScatter,
     0x3945321de1eafa27, 0x8af4ebb11b45839e},
    {"nearest_opaque_nowrite", kNear, Blend::kOpaque, true, false, kTex, Tint::kWhite,
     Geometry::kScatter, 0x5785568f8241dff3, 0xc3365055f4ccec58},
    {"nearest_alpha", kNear, Blend::kAlpha, true, true, kTex, Tint::kFlat, Geometry::kScatter,
     0x2f234486e41a898c, 0x8af4ebb11b45839e},
    {"nearest_alpha_nowrite", kNear, Blend::kAlpha, true, false, kTex, Tint::kGouraud,
     Geometry::kScatter, 0x86217f1e69a84f9b, 0xc3365055f4ccec58},
    {"nearest_add", kNear, Blend::kAdd, true, true, kTex, Tint::kWhite, Geometry::kScatter,
     0x18307079682b7334, 0x8af4ebb11b45839e},
    {"nearest_add_nowrite", kNear, Blend::kAdd, true, false, kTex, Tint::kWhite, Geometry::kScatter,
     0x51634dd54354b982, 0xc3365055f4ccec58},
    {"nearest_multiply", kNear, Blend::kMultiply, true, true, kTex, Tint::kWhite,
     Geometry::kScatter, 0xb4f74760223f44d0, 0x8af4ebb11b45839e},
    {"nearest_multiply_nowrite", kNear, Blend::kMultiply, true, false, kTex, Tint::kFlat,
     Geometry::kScatter, 0x0f5c8b320101b90a, 0xc3365055f4ccec58},
    {"bilinear_opaque", kBi, Blend::kOpaque, true, true, kTex, Tint::kWhite, Geometry::kScatter,
     0xb5977e7b762f9e36, 0x8af4ebb11b45839e},
    {"bilinear_opaque_nowrite", kBi, Blend::kOpaque, true, false, kTex, Tint::kWhite,
     Geometry::kScatter, 0x4d4d5327ac661957, 0xc3365055f4ccec58},
    {"bilinear_alpha", kBi, Blend::kAlpha, true, true, kTex, Tint::kFlat, Geometry::kScatter,
     0xb3bf3ff557138970, 0x8af4ebb11b45839e},
    {"bilinear_alpha_nowrite", kBi, Blend::kAlpha, true, false, kTex, Tint::kGouraud,
     Geometry::kScatter, 0xb0f2e29010346748, 0xc3365055f4ccec58},
    {"bilinear_add", kBi, Blend::kAdd, true, true, kTex, Tint::kWhite, Geometry::kScatter,
     0xd0adc0a8a4a1ffc9, 0x8af4ebb11b45839e},
    {"bilinear_add_nowrite", kBi, Blend::kAdd, true, false, kTex, Tint::kFlat, Geometry::kScatter,
     0x54d429e329dd7978, 0xc3365055f4ccec58},
    {"bilinear_multiply", kBi, Blend::kMultiply, true, true, kTex, Tint::kWhite, Geometry::kScatter,
     0x661c2fa3f053e879, 0x8af4ebb11b45839e},
    {"bilinear_multiply_nowrite", kBi, Blend::kMultiply, true, false, kTex, Tint::kGouraud,
     Geometry::kScatter, 0x407be14e7bed30d1, 0xc3365055f4ccec58},
    {"no_z_test", kNear, Blend::kOpaque, false, true, kTex, Tint::kWhite, Geometry::kScatter,
     0xa3629e00efebcec5, 0xdaecd512fc22bc57},
    {"no_z_at_all", kBi, Blend::kAdd, false, false, kTex, Tint::kWhite, Geometry::kScatter,
     0x6623b65b894022cf, 0xc3365055f4ccec58},
    {"nearest_color_key", kNear, Blend::kOpaque, true, true, TextureKind::kColorKey, Tint::kWhite,
     Geometry::kScatter, 0x88c6d5a0eeaed056, 0xd77e17e2f1f0cdf8},
    {"bilinear_color_key", kBi, Blend::kAlpha, true, true, TextureKind::kColorKey, Tint::kFlat,
     Geometry::kScatter, 0xb9d6cab640670d6e, 0xd77e17e2f1f0cdf8},
    {"nearest_black_decal", kNear, Blend::kAdd, true, false, TextureKind::kBlackDecal,
     Tint::kGouraud, Geometry::kScatter, 0xd6ad00ac742d2af6, 0xc3365055f4ccec58},
    {"bilinear_black_decal", kBi, Blend::kOpaque, true, true, TextureKind::kBlackDecal,
     Tint::kWhite, Geometry::kScatter, 0x940fb545a56a81cd, 0xd77e17e2f1f0cdf8},
    {"nearest_odd_size", kNear, Blend::kOpaque, true, true, TextureKind::kOddSize, Tint::kFlat,
     Geometry::kScatter, 0xac2b4500078dbb51, 0x8af4ebb11b45839e},
    {"bilinear_odd_size", kBi, Blend::kAdd, true, true, TextureKind::kOddSize, Tint::kGouraud,
     Geometry::kScatter, 0xdf0c8eb0354f7e07, 0x976399db18679674},
    {"untextured_flat", kNear, Blend::kOpaque, true, true, TextureKind::kNone, Tint::kFlat,
     Geometry::kScatter, 0x0220cda1d39030d8, 0x8af4ebb11b45839e},
    {"untextured_gouraud_alpha", kNear, Blend::kAlpha, true, false, TextureKind::kNone,
     Tint::kGouraud, Geometry::kScatter, 0x75653b3085f2a661, 0xc3365055f4ccec58},
    {"untextured_gouraud_add", kBi, Blend::kAdd, true, true, TextureKind::kNone, Tint::kGouraud,
     Geometry::kScatter, 0x3367daf67eeebaa9, 0x976399db18679674},
    {"untextured_multiply", kNear, Blend::kMultiply, true, true, TextureKind::kNone, Tint::kFlat,
     Geometry::kScatter, 0xac4b0bc0d386f1ca, 0x8af4ebb11b45839e},
    {"clipped_nearest", kNear, Blend::kOpaque, true, true, kTex, Tint::kGouraud, Geometry::kClipped,
     0x6cd667a5ac967ab1, 0xca59ba2d9574ab36},
    {"clipped_bilinear_alpha", kBi, Blend::kAlpha, true, false, kTex, Tint::kFlat,
     Geometry::kClipped, 0x9ce43bf70aa67e97, 0xc3365055f4ccec58},
    {"room_bilinear", kBi, Blend::kOpaque, true, true, kTex, Tint::kWhite, Geometry::kRoom,
     0x2302a691953d68ca, 0xee07d7eeed87250c},
    {"room_nearest_tinted", kNear, Blend::kOpaque, true, true, kTex, Tint::kGouraud,
     Geometry::kRoom, 0xf381cfcea82e280a, 0xee07d7eeed87250c},
    {"room_bilinear_add", kBi, Blend::kAdd, true, false, TextureKind::kOddSize, Tint::kFlat,
     Geometry::kRoom, 0x5129713c039c4abb, 0xc3365055f4ccec58},
    {"floor_bilinear", kBi, Blend::kOpaque, true, true, kTex, Tint::kWhite, Geometry::kFloor,
     0x17a49c750e482bae, 0x680cbb355d325396},
    {"floor_nearest_add", kNear, Blend::kAdd, true, false, kTex, Tint::kWhite, Geometry::kFloor,
     0x4216a06b426ee077, 0xc3365055f4ccec58},
    {"floor_bilinear_alpha_tinted", kBi, Blend::kAlpha, true, true, TextureKind::kColorKey,
     Tint::kFlat, Geometry::kFloor, 0x0847f2a46d9e3f7e, 0xbae5eab657a0f1f3},
    {"nearest_add_glow", kNear, Blend::kAdd, true, false, TextureKind::kGlow, Tint::kFlat,
     Geometry::kScatter, 0x8b2753c9c244eee2, 0xc3365055f4ccec58},
    {"bilinear_add_glow", kBi, Blend::kAdd, true, false, TextureKind::kGlow, Tint::kWhite,
     Geometry::kScatter, 0xac7b65fedef64bb2, 0xc3365055f4ccec58},
    {"floor_nearest_add_glow", kNear, Blend::kAdd, false, false, TextureKind::kGlow, Tint::kWhite,
     Geometry::kFloor, 0xf88f41bbbcb86ffa, 0xc3365055f4ccec58},
    {"floor_bilinear_add_glow", kBi, Blend::kAdd, true, false, TextureKind::kGlow, Tint::kFlat,
     Geometry::kFloor, 0x1acbe119c9c2a090, 0xc3365055f4ccec58},
    {"floor_nearest_add_dim", kNear, Blend::kAdd, true, false, kTex, Tint::kDim, Geometry::kFloor,
     0xa6269a57f63c02b1, 0xc3365055f4ccec58},
    {"floor_bilinear_add_glow_dim", kBi, Blend::kAdd, true, false, TextureKind::kGlow, Tint::kDim,
     Geometry::kFloor, 0xe3c564101b9ea72a, 0xc3365055f4ccec58},
    {"floor_nearest_odd_size", kNear, Blend::kMultiply, true, true, TextureKind::kOddSize,
     Tint::kFlat, Geometry::kFloor, 0x62d532465ce5052b, 0x680cbb355d325396},
};

std::string Hex(uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Every span loop the processor runs, on 1, 2, 3 and 8 threads, every call drawn in bands, each
// call drawn at once and all calls queued together.
class PictureHash : public testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        raster::SetSimd(simd_);
        raster::SetThreadCount(threads_);
        raster::SetBandThreshold(16384);
    }

private:
    raster::Simd simd_ = raster::CurrentSimd();
    int threads_ = raster::ThreadCount();
};

bool SameExtents(const raster::Extents& a, const raster::Extents& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

TEST_P(PictureHash, EveryLoopAndThreadCountDrawsTheRecordedPicture) {
    const Case& c = GetParam();
    raster::SetBandThreshold(0);
    raster::SetSimd(raster::Simd::kNone);
    raster::SetThreadCount(1);
    const raster::Extents reference = Draw(c, false).extents;
    for (raster::Simd simd : {raster::Simd::kNone, raster::Simd::kSse2, raster::Simd::kSse41,
                              raster::Simd::kAvx2, raster::Simd::kAvx512}) {
        if (!raster::SimdSupported(simd)) continue;
        ASSERT_TRUE(raster::SetSimd(simd));
        for (int threads : {1, 2, 3, 8}) {
            raster::SetThreadCount(threads);
            for (bool queued : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", instruction set " +
                             std::to_string(static_cast<int>(simd)) + ", threads " +
                             std::to_string(threads) + (queued ? ", queued" : ", at once"));
                const Picture p = Draw(c, queued);
                EXPECT_EQ(Hex(p.colorHash), Hex(c.colorHash)) << "colour";
                EXPECT_EQ(Hex(p.depthHash), Hex(c.depthHash)) << "depth";
                EXPECT_TRUE(SameExtents(p.extents, reference)) << "drawn area";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(States, PictureHash, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
