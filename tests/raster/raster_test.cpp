// The rasteriser: coverage, depth, blending, colour keys, perspective and clipping.
#include "raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Owns the colour and depth planes of one test. A test places vertices with Screen, draws through
// Target and Full, then reads pixels back with At, so an expected value can be worked out in
// pixels rather than clip coordinates. Depth starts at 0xFFFF, the farthest value, so the first
// quad drawn at 0.2 or 0.5 passes a depth test. Target hands out raw pointers into the vectors,
// valid only while the canvas lives and its vectors are not resized.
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
        // Pitches are in bytes, two per 16-bit pixel, while the pointers step in pixels.
        t.colorPitch = width * 2;
        // A null depth pointer stands for a target with no depth plane. Tests that pass false
        // leave zTest at its default and still expect their pixels to be drawn.
        t.depth = withDepth ? depth.data() : nullptr;
        t.depthPitch = width * 2;
        t.width = width;
        t.height = height;
        return t;
    }
    raster::Viewport Full() const {
        return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    // No range check: x must stay below width, or the read lands in the next row.
    uint16_t At(int x, int y) const { return color[static_cast<size_t>(y) * width + x]; }
    // A vertex at screen pixel position (sx, sy), depth z, w 1.
    raster::Vertex Screen(float sx, float sy, float z = 0.5f) const {
        raster::Vertex v;
        // The inverse of the mapping through Full: pixel edge 0 goes to -1 and the edge at width
        // to 1. Y is flipped because clip space points up and rows count down. On a 4 x 4 canvas
        // (4, 0) becomes (1, 1), the top right corner, and pixel centres lie at half values such
        // as 1.5.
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

// Red fills the top five of the sixteen bits, so the shift alone isolates it.
int Red5(uint16_t p) {
    return p >> 11;
}

// Counts coverage in the picture itself. Each triangle adds one step of 5-bit red, so a gap
// between neighbours reads 0 and a pixel drawn by both reads 2.
TEST(Raster, AdjacentTrianglesCoverEveryPixelExactlyOnce) {
    Canvas c(61, 47);
    raster::State state;
    state.blend = raster::Blend::kAdd;
    // With the depth test on, a second triangle over the same pixel could be rejected and the
    // overlap would go unseen.
    state.zTest = state.zWrite = false;
    // An irregular grid of points, cut into two triangles per cell, reaching past every edge.
    const int n = 7;
    auto point = [&](int i, int j) {
        // The grid runs from -5 to 66 across 61 columns. The jitter, at most 4 x 0.37 = 1.48, is
        // far below the cell width of about 10, so no cell folds over. It is a pure function of i
        // and j, so cells sharing a corner get bit-identical coordinates, which a shared edge
        // needs to be free of gaps. The bool factor keeps the outer border straight.
        float x = -5.0f + i * 71.0f / n + ((i * 7 + j * 3) % 5) * 0.37f * (i > 0 && i < n);
        float y = -4.0f + j * 55.0f / n + ((i * 5 + j * 11) % 7) * 0.29f * (j > 0 && j < n);
        // 8 / 255 is the smallest red that makes one step in 565: 8 >> 3 = 1.
        return Colored(c.Screen(x, y), 8.0f / 255, 0, 0);
    };
    std::vector<raster::Vertex> tris;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            raster::Vertex a = point(i, j), b = point(i + 1, j), d = point(i, j + 1),
                           e = point(i + 1, j + 1);
            // Alternate cells are cut along the other diagonal, so shared edges slope both ways.
            // Either cut keeps all the triangles in the same winding.
            bool flip = (i + j) % 2;
            tris.insert(tris.end(), {a, b, flip ? e : d});
            tris.insert(tris.end(), flip ? std::initializer_list<raster::Vertex>{a, e, d}
                                         : std::initializer_list<raster::Vertex>{b, e, d});
        }
    }
    // The count is in vertices, not triangles: 49 cells x 2 triangles x 3 = 294.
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
        // 0.8 of the range left before the back plane: 1.6 in the octave below 1, whose codes
        // run down from 4095 in steps of 1 / 4096 of it.
        EXPECT_EQ(nearDepth, 4095 - 2457);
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
    // Expected values are in 565 units, so green counts to 63 and the others to 31. For alpha, red
    // is 0.25 x 31 + 0.75 x 16 = 19.75. For add, red 31 + 16 and green 32 + 31.5 both pass their
    // maximum and must stop there instead of carrying into the neighbouring field.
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
        // One step of slack lets rounding and truncation both pass.
        EXPECT_NEAR(p >> 11, k.r5, 1) << static_cast<int>(k.blend);
        EXPECT_NEAR((p >> 5) & 63, k.g6, 1) << static_cast<int>(k.blend);
        EXPECT_NEAR(p & 31, k.b5, 1) << static_cast<int>(k.blend);
    }
}

}  // namespace

namespace {

// A 4 x 4 texture of distinct texels; texel (x, y) = x + 4 y + 1, with one texel as the key.
struct TestTexture {
    // The view points into this vector, so a copied TestTexture would still sample the original's
    // texels. Tests keep the object in place and pass the address of view.
    std::vector<uint16_t> texels;
    raster::Texture view;
    TestTexture() {
        for (int i = 0; i < 16; ++i)
            texels.push_back(static_cast<uint16_t>(i + 1));
        // Taken only after the loop, since push_back may move the storage while it grows.
        view.texels = texels.data();
        view.width = 4;
        view.height = 4;
        view.pitch = 8;
    }
};

raster::Vertex Textured(raster::Vertex v, float u, float t) {
    v.u = u;
    v.v = t;
    return v;
}

TEST(Raster, ColourKeyAndBlackDecalSkipTheirTexels) {
    TestTexture tex;
    tex.texels[5] = 0;  // texel (1, 1) black
    for (int mode = 0; mode < 3; ++mode) {
        // 0x7777 matches no texel, so finding it again proves that the pixel was skipped.
        Canvas c(4, 4, 0x7777);
        raster::State state;
        state.texture = &tex.view;
        // State holds a pointer to the view, so these changes reach the draw. Both flags are set
        // afresh on each pass, so no mode carries over into the next.
        tex.view.colorKeyed = mode == 1;
        tex.view.colorKey = 3;  // texel (2, 0)
        tex.view.blackTransparent = mode == 2;
        std::vector<raster::Vertex> quad = {
            Textured(c.Screen(0, 0), 0, 0), Textured(c.Screen(4, 0), 1, 0),
            Textured(c.Screen(0, 4), 0, 1), Textured(c.Screen(4, 4), 1, 1)};
        raster::DrawStrip(c.Target(false), c.Full(), state, quad.data(), 4);
        EXPECT_EQ(c.At(0, 0), 1) << mode;
        EXPECT_EQ(c.At(2, 0), mode == 1 ? 0x7777 : 3) << mode;
        EXPECT_EQ(c.At(1, 1), mode == 2 ? 0x7777 : 0) << mode;
        EXPECT_EQ(c.At(3, 3), 16) << mode;
    }
}

// U runs from 1 to 3 over eight pixels, two whole repeats. Pixel 5 has u = 1 + 2 x 5.5 / 8 =
// 2.375; the fraction 0.375 falls in texel 1, which holds 2.
TEST(Raster, TextureCoordinatesWrap) {
    TestTexture tex;
    Canvas c(8, 4);
    raster::State state;
    state.texture = &tex.view;
    std::vector<raster::Vertex> quad = {
        Textured(c.Screen(0, 0), 1, 0), Textured(c.Screen(8, 0), 3, 0),
        Textured(c.Screen(0, 4), 1, 1), Textured(c.Screen(8, 4), 3, 1)};
    raster::DrawStrip(c.Target(false), c.Full(), state, quad.data(), 4);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.At(x, 0), (x % 4) + 1) << x;
}

TEST(Raster, TiltedQuadIsPerspectiveCorrect) {
    // A floor square (y = -1, x -1..1, z 1..4) seen from the origin; u runs across, v along the
    // depth. Every pixel must show the texel that inverting the projection gives.
    const int size = 64;
    // Each texel holds its own index, so one pixel read back gives both the column (got % 64) and
    // the row (got / 64) that were sampled.
    std::vector<uint16_t> texels(size * size);
    for (int i = 0; i < size * size; ++i)
        texels[i] = static_cast<uint16_t>(i);
    raster::Texture view{texels.data(), size, size, size * 2};
    Canvas c(64, 64);
    raster::State state;
    state.texture = &view;
    // Camera-space points with a simple projection: clip = (x, y, z / 8, z).
    auto project = [](float x, float y, float z, float u, float t) {
        raster::Vertex v;
        v.x = x;
        v.y = y;
        v.z = z / 8;
        v.w = z;
        v.u = u;
        v.v = t;
        return v;
    };
    std::vector<raster::Vertex> quad = {project(-1, -1, 4, 0, 0), project(1, -1, 4, 1, 0),
                                        project(-1, -1, 1, 0, 1), project(1, -1, 1, 1, 1)};
    raster::DrawStrip(c.Target(false), c.Full(), state, quad.data(), 4);
    int checked = 0;
    for (int py = 0; py < 64; ++py) {
        for (int px = 0; px < 64; ++px) {
            float sx = (px + 0.5f) / 32.0f - 1;
            float sy = 1 - (py + 0.5f) / 32.0f;
            // A ray at or above the horizon never meets the floor, and the division below would
            // put the hit behind the eye.
            if (sy >= 0) continue;
            float z = -1 / sy;  // the ray through the pixel meets the floor here
            float x = sx * z;
            float u = (x + 1) / 2, t = (4 - z) / 3;
            // Skips a border of a little over one texel (0.02 x 64 = 1.28), where edge coverage or
            // a wrap to the opposite side could upset the comparison.
            if (u < 0.02f || u > 0.98f || t < 0.02f || t > 0.98f) continue;
            uint16_t got = c.At(px, py);
            EXPECT_NEAR(got % size, u * size, 1.0f) << px << "," << py;
            EXPECT_NEAR(got / size, t * size, 1.0f) << px << "," << py;
            ++checked;
        }
    }
    // Without this, a quad or a formula that left every pixel skipped would pass with nothing
    // compared.
    EXPECT_GT(checked, 500);
}

TEST(Raster, TrianglesCrossingTheNearPlaneAndScreenEdgesAreClipped) {
    Canvas c(32, 32);
    raster::State state;
    state.zTest = false;
    // A quad whose far half lies in front of the camera and near half behind it (z < 0): only
    // the part with z >= 0 is drawn, and only within the target.
    raster::Vertex a = Colored({-3, 0.5f, 1, 1}, 1, 0, 0);
    raster::Vertex b = Colored({3, 0.5f, 1, 1}, 1, 0, 0);
    raster::Vertex d = Colored({-3, -3, -1, 1}, 1, 0, 0);
    raster::Vertex e = Colored({3, -3, -1, 1}, 1, 0, 0);
    std::vector<raster::Vertex> quad = {a, b, d, e};
    raster::Extents extents;
    raster::DrawStrip(c.Target(), c.Full(), state, quad.data(), 4, &extents);
    // z = 0 halfway: at y = -1.25 in clip space, below the screen; the drawn part spans from the
    // top edge at y = 0.5 (row 8) to the bottom, across the whole width.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Checks both ways: rows above 8 must stay empty as well as the rest being filled.
            EXPECT_EQ(c.At(x, y) != 0, y >= 8) << x << "," << y;
        }
    }
    // The minimum is inclusive and the maximum exclusive, and both are taken after clipping: the
    // quad reaches x = 3 in clip space, yet maxX is 32.
    EXPECT_EQ(extents.minX, 0);
    EXPECT_EQ(extents.maxX, 32);
    EXPECT_EQ(extents.minY, 8);
    EXPECT_EQ(extents.maxY, 32);

    // Entirely behind the camera or beyond the far plane: nothing.
    Canvas hidden(8, 8);
    // With w = 1 the visible depth range is 0 to 1, so -0.5 fails at the near plane and 1.5 at the
    // far one. Either triangle would cover the centre of the canvas if it got through.
    for (float z : {-0.5f, 1.5f}) {
        std::vector<raster::Vertex> tri = {{-1, -1, z, 1}, {1, -1, z, 1}, {0, 1, z, 1}};
        raster::DrawTriangles(hidden.Target(), hidden.Full(), state, tri.data(), 3);
    }
    for (uint16_t p : hidden.color)
        EXPECT_EQ(p, 0);
}

TEST(Raster, CullingFollowsTheScreenWinding) {
    Canvas c(8, 8);
    // Top left, top right, bottom left runs clockwise as seen on screen, with y pointing down. The
    // same three points with the last two exchanged run the other way, so only the order differs.
    // Canvas c serves just to convert the corners and must match the size of a and b.
    raster::Vertex tl = c.Screen(0, 0), tr = c.Screen(8, 0), bl = c.Screen(0, 8);
    const struct {
        raster::Cull cull;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {{raster::Cull::kNone, true, true},
                 {raster::Cull::kClockwise, false, true},
                 {raster::Cull::kCounterClockwise, true, false}};
    for (const auto& k : cases) {
        raster::State state;
        state.cull = k.cull;
        std::vector<raster::Vertex> clockwise = {tl, tr, bl}, counter = {tl, bl, tr};
        Canvas a(8, 8), b(8, 8);
        raster::DrawTriangles(a.Target(), a.Full(), state, clockwise.data(), 3);
        raster::DrawTriangles(b.Target(), b.Full(), state, counter.data(), 3);
        // Pixel (1, 1) lies well inside the triangle, so the fill rule at its edges plays no part.
        // The test needs the default vertex colour to be non-zero.
        EXPECT_EQ(a.At(1, 1) != 0, k.clockwiseDrawn);
        EXPECT_EQ(b.At(1, 1) != 0, k.counterDrawn);
    }
}

TEST(Raster, BilinearSamplingBlendsNeighbours) {
    // Both rows are alike, so the vertical part of the filter cannot change the result and only
    // the horizontal weights are measured.
    std::vector<uint16_t> texels = {0, 0xFFFF, 0, 0xFFFF};  // 2 x 2: black, white columns
    raster::Texture view{texels.data(), 2, 2, 4};
    Canvas c(4, 1);
    raster::State state;
    state.texture = &view;
    state.filter = raster::Filter::kBilinear;
    std::vector<raster::Vertex> quad = {
        Textured(c.Screen(0, 0), 0, 0), Textured(c.Screen(4, 0), 1, 0),
        Textured(c.Screen(0, 1), 0, 1), Textured(c.Screen(4, 1), 1, 1)};
    raster::DrawStrip(c.Target(false), c.Full(), state, quad.data(), 4);
    // Pixel 1 samples u = 0.375: a quarter of the way from the black to the white texel centre.
    EXPECT_NEAR(c.At(1, 0) >> 11, 8, 1);
    // The mirror case: u = 0.625 is 0.625 x 2 - 0.5 = 0.75 of the way to white, and 0.75 x 31 is
    // about 23. Pixels 0 and 3 lie outside the two texel centres, where the result depends on the
    // wrap, so they are not compared.
    EXPECT_NEAR(c.At(2, 0) >> 11, 23, 1);
}

}  // namespace

namespace {

// Feeds vertices that break the arithmetic: NaN, infinities, huge extents, negative and tiny w,
// and a triangle with no area. Only the margins are compared, so what appears inside the target is
// left open.
TEST(Raster, HostileVerticesDrawNothingOutsideTheTarget) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestTexture tex;
    // The target is the middle of a larger buffer whose margins must stay untouched.
    std::vector<uint16_t> buffer(32 * 32, 0xABCD);
    raster::Target target;
    // Pixel (8, 8) of the 32-wide buffer. The pitch stays that of the whole buffer, 64 bytes, so a
    // write past any side of the 16 x 16 target lands in a margin that is checked.
    target.color = buffer.data() + 8 * 32 + 8;
    target.colorPitch = 64;
    target.width = 16;
    target.height = 16;
    raster::Viewport viewport{0, 0, 16, 16};
    raster::State state;
    state.texture = &tex.view;
    state.zTest = false;
    const std::vector<std::vector<raster::Vertex>> cases = {
        {{nan, 0, 0.5f, 1}, {1, 0, 0.5f, 1}, {0, 1, 0.5f, 1}},
        {{inf, -inf, 0.5f, 1}, {1, 0, 0.5f, 1}, {0, 1, 0.5f, 1}},
        {{-1e30f, -1e30f, 0.5f, 1}, {1e30f, -1e30f, 0.5f, 1}, {0, 1e30f, 0.5f, 1}},
        {{-1, -1, 0.5f, -1}, {1, -1, 0.5f, -1}, {0, 1, 0.5f, -1}},
        {{-1, -1, 0.5f, 1e-20f}, {1, -1, 0.5f, 1}, {0, 1, 0.5f, 1}},
        {{0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}},
    };
    // Taken by value, as cases is const and the coordinates below are overwritten.
    for (auto tri : cases) {
        // Far beyond the range of a 32-bit integer, so the texture wrap has to cope with values
        // that cannot simply be converted.
        tri[0].u = 1e20f;
        tri[1].v = -1e20f;
        raster::DrawTriangles(target, viewport, state, tri.data(), tri.size());
        raster::DrawStrip(target, viewport, state, tri.data(), tri.size());
    }
    // Index 99 lies past the three vertices given, and the second triple is valid.
    const uint32_t indexes[] = {0, 1, 99, 0, 1, 2};
    raster::DrawIndexed(target, viewport, state, cases[2].data(), 3, indexes, 6);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            if (inside) continue;
            ASSERT_EQ(buffer[y * 32 + x], 0xABCD) << x << "," << y;
        }
    }
}

}  // namespace

// Queued calls keep copies of what they were given: vertices, state and texture description
// changed after the call returns, and calls into two targets in turn, draw what drawing each
// call at once draws, with the same extents known when each call returns.
TEST(Raster, QueuedCallsDrawWhatTheyWereGivenInTheirOrder) {
    std::vector<uint16_t> texels = {raster::PackRgb565(255, 0, 0), raster::PackRgb565(0, 255, 0),
                                    raster::PackRgb565(0, 0, 255), raster::PackRgb565(255, 255, 0)};
    auto draw = [&](bool queued, Canvas& first, Canvas& second) {
        const auto strip = queued ? raster::QueueStrip : raster::DrawStrip;
        std::vector<raster::Extents> extents(4);
        raster::Texture texture{texels.data(), 2, 2, 4};
        raster::State state;
        state.texture = &texture;
        state.blend = raster::Blend::kAdd;
        std::vector<raster::Vertex> quad = {first.Screen(2, 3), first.Screen(30, 1),
                                            first.Screen(4, 25), first.Screen(29, 28)};
        quad[1].u = quad[3].u = 1;
        quad[2].v = quad[3].v = 1;
        strip(first.Target(), first.Full(), state, quad.data(), 4, &extents[0]);
        // What the first call was given changes before the queue is drawn.
        for (raster::Vertex& v : quad)
            v.x *= 0.5f;
        texture.width = 1;
        state.blend = raster::Blend::kOpaque;
        strip(second.Target(), second.Full(), state, quad.data(), 4, &extents[1]);
        strip(first.Target(), first.Full(), state, quad.data(), 4, &extents[2]);
        state.texture = nullptr;
        strip(first.Target(), first.Full(), state, quad.data(), 3, &extents[3]);
        if (queued) raster::Finish();
        return extents;
    };
    Canvas atOnceA(32, 32, 0x0841), atOnceB(32, 32, 0x0841), queuedA(32, 32, 0x0841),
        queuedB(32, 32, 0x0841);
    const std::vector<raster::Extents> expected = draw(false, atOnceA, atOnceB);
    const std::vector<raster::Extents> got = draw(true, queuedA, queuedB);
    EXPECT_EQ(queuedA.color, atOnceA.color);
    EXPECT_EQ(queuedA.depth, atOnceA.depth);
    EXPECT_EQ(queuedB.color, atOnceB.color);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].minX, expected[i].minX) << i;
        EXPECT_EQ(got[i].maxX, expected[i].maxX) << i;
        EXPECT_EQ(got[i].minY, expected[i].minY) << i;
        EXPECT_EQ(got[i].maxY, expected[i].maxY) << i;
    }
    EXPECT_FALSE(expected[0].Empty());
}

// The extents of a call are the bounds of the pixels it draws: for triangles of every shape
// (wide, slivers, steep, past the edges of the target and of its clip rectangle), each drawn
// white onto black, the extents equal the bounding box of the white pixels.
TEST(Raster, ExtentsAreTheBoundsOfTheDrawnPixels) {
    uint32_t seed = 12345;
    auto uniform = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    raster::State state;
    state.zTest = state.zWrite = false;
    for (int i = 0; i < 3000; ++i) {
        Canvas c(53, 41);
        raster::Target target = c.Target(false);
        if (i % 3 == 1) target.clip = {5, 4, 47, 33};
        const float reach = i % 4 == 0 ? 90.0f : 30.0f;
        std::vector<raster::Vertex> v;
        for (int k = 0; k < 3; ++k) {
            v.push_back(c.Screen(26 + uniform(-reach, reach), 20 + uniform(-reach, reach)));
        }
        if (i % 5 == 0) {  // a sliver: the third corner near the line through the other two
            const float t = uniform(-0.5f, 1.5f);
            v[2].x = v[0].x + (v[1].x - v[0].x) * t + uniform(-0.02f, 0.02f);
            v[2].y = v[0].y + (v[1].y - v[0].y) * t + uniform(-0.02f, 0.02f);
        }
        raster::Extents extents;
        raster::DrawTriangles(target, c.Full(), state, v.data(), 3, &extents);
        raster::Extents drawn;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (c.At(x, y) != 0xFFFF) continue;
                drawn.minX = std::min(drawn.minX, static_cast<float>(x));
                drawn.maxX = std::max(drawn.maxX, static_cast<float>(x + 1));
                drawn.minY = std::min(drawn.minY, static_cast<float>(y));
                drawn.maxY = std::max(drawn.maxY, static_cast<float>(y + 1));
            }
        }
        ASSERT_EQ(extents.Empty(), drawn.Empty()) << "triangle " << i;
        if (drawn.Empty()) continue;
        ASSERT_EQ(extents.minX, drawn.minX) << "triangle " << i;
        ASSERT_EQ(extents.maxX, drawn.maxX) << "triangle " << i;
        ASSERT_EQ(extents.minY, drawn.minY) << "triangle " << i;
        ASSERT_EQ(extents.maxY, drawn.maxY) << "triangle " << i;
    }
}
