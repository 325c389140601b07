// Fill rate of the rasteriser on full-screen textured, z-tested quads, and the cost of one frame
// of the overlay sprite layer with all twenty sprites visible. Times are wall-clock times; the
// raster threads are --threads (raster_flags.h).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "engine/textures.h"
#include "host/test/test_host.h"
#include "raster/raster.h"
#include "raster_flags.h"

namespace {

struct Scene {
    int width, height;
    std::vector<uint16_t> color, depth, texels;
    raster::Texture texture;

    Scene(int w, int h) : width(w), height(h) {
        color.assign(static_cast<size_t>(w) * h, 0x1234);
        depth.assign(static_cast<size_t>(w) * h, 0xFFFF);
        texels.resize(256 * 256);
        for (int i = 0; i < 256 * 256; ++i)
            texels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        texture = {texels.data(), 256, 256, 512};
    }
    raster::Target Target() {
        raster::Target t;
        t.color = color.data();
        t.colorPitch = width * 2;
        t.depth = depth.data();
        t.depthPitch = width * 2;
        t.width = width;
        t.height = height;
        return t;
    }
};

// Full-screen quad receding in depth, texture repeated four times across.
void FillRate(benchmark::State& state, int width, int height, raster::Filter filter,
              raster::Blend blend) {
    Scene scene(width, height);
    raster::State draw;
    draw.texture = &scene.texture;
    draw.filter = filter;
    draw.blend = blend;
    draw.zWrite = false;  // every frame passes the same z test
    auto vertex = [](float x, float y, float w, float u, float v) {
        raster::Vertex out;
        out.x = x * w;
        out.y = y * w;
        out.z = 0.5f * w;
        out.w = w;
        out.u = u;
        out.v = v;
        return out;
    };
    const raster::Vertex quad[4] = {vertex(-1, 1, 2, 0, 0), vertex(1, 1, 2, 4, 0),
                                    vertex(-1, -1, 1, 0, 4), vertex(1, -1, 1, 4, 4)};
    raster::Target target = scene.Target();
    raster::Viewport viewport{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (auto _ : state) {
        raster::DrawStrip(target, viewport, draw, quad, 4);
        benchmark::ClobberMemory();
    }
    const double pixels = static_cast<double>(width) * height;
    state.counters["Mpixel/s"] =
        benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void DrawAllSprites(benchmark::State& state) {
    host::InstallTestHost();
    g_screenWidth = static_cast<int>(state.range(0));
    g_screenHeight = g_screenWidth * 3 / 4;
    if (!InitGraphics(nullptr)) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    BuildSpriteQuads();
    for (OverlaySprite& sprite : g_overlaySprites)
        sprite.visible = 1;
    SetSpriteRect(16, 0, 0, static_cast<float>(g_screenWidth) / 2,
                  static_cast<float>(g_screenHeight) / 2);
    g_overlaySprites[kFadeSprite].corners[1].sx = static_cast<float>(g_screenWidth);
    g_overlaySprites[kFadeSprite].corners[2].sy = static_cast<float>(g_screenHeight);
    g_overlaySprites[kFadeSprite].corners[3].sx = static_cast<float>(g_screenWidth);
    g_overlaySprites[kFadeSprite].corners[3].sy = static_cast<float>(g_screenHeight);
    for (auto _ : state)
        DrawOverlaySprites();
    ShutdownGraphics();
}

}  // namespace

BENCHMARK_CAPTURE(FillRate, nearest_opaque_640x480, 640, 480, raster::Filter::kNearest,
                  raster::Blend::kOpaque)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, nearest_add_640x480, 640, 480, raster::Filter::kNearest,
                  raster::Blend::kAdd)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, bilinear_opaque_640x480, 640, 480, raster::Filter::kBilinear,
                  raster::Blend::kOpaque)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, bilinear_add_640x480, 640, 480, raster::Filter::kBilinear,
                  raster::Blend::kAdd)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, bilinear_alpha_640x480, 640, 480, raster::Filter::kBilinear,
                  raster::Blend::kAlpha)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, nearest_opaque_800x600, 800, 600, raster::Filter::kNearest,
                  raster::Blend::kOpaque)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, nearest_add_800x600, 800, 600, raster::Filter::kNearest,
                  raster::Blend::kAdd)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, bilinear_opaque_800x600, 800, 600, raster::Filter::kBilinear,
                  raster::Blend::kOpaque)
    ->UseRealTime();
BENCHMARK_CAPTURE(FillRate, bilinear_add_800x600, 800, 600, raster::Filter::kBilinear,
                  raster::Blend::kAdd)
    ->UseRealTime();
BENCHMARK(DrawAllSprites)->Arg(640)->Arg(800)->Unit(benchmark::kMicrosecond)->UseRealTime();

RASTER_BENCHMARK_MAIN()
