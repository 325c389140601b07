// The rasteriser: coverage, depth, blending, colour keys, perspective and clipping.
#include "raster/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Canvas {
    int width, height;
    std::vector<uint16_t> color, depth;
    Canvas(int w, int h, uint16_t fill = 0)
        : width(w),
          height(h),
          color(static_cast<size_t>(w) * h, fill),
          depth(static_cast<size_t>(w) * h, 0xFFFF) {}
    raster::Target Target(bool withDepth = true) {
        raster::Target t;
        t.color = color.data();
        t.colorPitch = width * 2;
        t.depth = withDepth ? depth.data() : nullptr;
        t.depthPitch = width * 2;
        t.width = width;
        t.height = height;
        return t;
    }
    raster::Viewport Full() const {
        return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    uint16_t At(int x, int y) const { return color[static_cast<size_t>(y) * width + x]; }
    // A vertex at screen pixel position (sx, sy), depth z, w 1.
    raster::Vertex Screen(float sx, float sy, float z = 0.5f) const {
        raster::Vertex v;
        v.x = sx / width * 2 - 1;
        v.y = 1 - sy / height * 2;
        v.z = z;
        return v;
    }
};

raster::Vertex Colored(raster::Vertex v, float r, float g, float b, float a = 1) {
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
    return v;
}

int Red5(uint16_t p) {
    return p >> 11;
}

TEST(Raster, AdjacentTrianglesCoverEveryPixelExactlyOnce) {
    Canvas c(61, 47);
    raster::State state;
    state.blend = raster::Blend::kAdd;
    state.zTest = state.zWrite = false;
    // An irregular grid of points, cut into two triangles per cell, reaching past every edge.
    const int n = 7;
    auto point = [&](int i, int j) {
        float x = -5.0f + i * 71.0f / n + ((i * 7 + j * 3) % 5) * 0.37f * (i > 0 && i < n);
        float y = -4.0f + j * 55.0f / n + ((i * 5 + j * 11) % 7) * 0.29f * (j > 0 && j < n);
        return Colored(c.Screen(x, y), 8.0f / 255, 0, 0);
    };
    std::vector<raster::Vertex> tris;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            raster::Vertex a = point(i, j), b = point(i + 1, j), d = point(i, j + 1),
                           e = point(i + 1, j + 1);
            bool flip = (i + j) % 2;
            tris.insert(tris.end(), {a, b, flip ? e : d});
            tris.insert(tris.end(), flip ? std::initializer_list<raster::Vertex>{a, e, d}
                                         : std::initializer_list<raster::Vertex>{b, e, d});
        }
    }
    raster::DrawTriangles(c.Target(), c.Full(), state, tris.data(), tris.size());
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(Red5(c.At(x, y)), 1) << x << "," << y;
    }
}

TEST(Raster, DepthTestAndWriteSwitches) {
    const struct {
        bool test, write;
        uint16_t expectColor;  // after drawing far green over near red
        bool depthWritten;     // the hidden far quad never writes
    } cases[] = {{true, true, 0xF800, false},
                 {true, false, 0xF800, false},
                 {false, true, 0x07E0, true},
                 {false, false, 0x07E0, false}};
    for (const auto& k : cases) {
        Canvas c(4, 4);
        raster::State near;
        raster::DrawStrip(c.Target(), c.Full(), near,
                          std::vector<raster::Vertex>{Colored(c.Screen(0, 0, 0.2f), 1, 0, 0),
                                                      Colored(c.Screen(4, 0, 0.2f), 1, 0, 0),
                                                      Colored(c.Screen(0, 4, 0.2f), 1, 0, 0),
                                                      Colored(c.Screen(4, 4, 0.2f), 1, 0, 0)}
                              .data(),
                          4);
        uint16_t nearDepth = c.depth[5];
        EXPECT_EQ(nearDepth, static_cast<uint16_t>(0.2f * 65535));
        raster::State far;
        far.zTest = k.test;
        far.zWrite = k.write;
        std::vector<raster::Vertex> quad = {
            Colored(c.Screen(0, 0, 0.8f), 0, 1, 0), Colored(c.Screen(4, 0, 0.8f), 0, 1, 0),
            Colored(c.Screen(0, 4, 0.8f), 0, 1, 0), Colored(c.Screen(4, 4, 0.8f), 0, 1, 0)};
        raster::DrawStrip(c.Target(), c.Full(), far, quad.data(), 4);
        EXPECT_EQ(c.At(1, 1), k.expectColor) << k.test << k.write;
        EXPECT_EQ(c.depth[5] != nearDepth, k.depthWritten) << k.test << k.write;
    }
}

TEST(Raster, BlendModesOnKnownPixels) {
    // Destination mid grey (128, 128, 128 as 565: 16, 32, 16); source (1, 0.5, 0) alpha 0.25.
    const uint16_t grey = raster::PackRgb565(128, 128, 128);
    const struct {
        raster::Blend blend;
        int r5, g6, b5;
    } cases[] = {
        {raster::Blend::kOpaque, 31, 32, 0},    // source
        {raster::Blend::kAlpha, 19, 32, 12},    // 0.25 src + 0.75 dst
        {raster::Blend::kAdd, 31, 63, 16},      // saturating sum
        {raster::Blend::kMultiply, 16, 16, 0},  // dst x src
    };
    for (const auto& k : cases) {
        Canvas c(2, 2, grey);
        raster::State state;
        state.blend = k.blend;
        std::vector<raster::Vertex> quad = {
            Colored(c.Screen(0, 0), 1, 0.5f, 0, 0.25f), Colored(c.Screen(2, 0), 1, 0.5f, 0, 0.25f),
            Colored(c.Screen(0, 2), 1, 0.5f, 0, 0.25f), Colored(c.Screen(2, 2), 1, 0.5f, 0, 0.25f)};
        raster::DrawStrip(c.Target(false), c.Full(), state, quad.data(), 4);
        uint16_t p = c.At(1, 1);
        EXPECT_NEAR(p >> 11, k.r5, 1) << static_cast<int>(k.blend);
        EXPECT_NEAR((p >> 5) & 63, k.g6, 1) << static_cast<int>(k.blend);
        EXPECT_NEAR(p & 31, k.b5, 1) << static_cast<int>(k.blend);
    }
}

}  // namespace
