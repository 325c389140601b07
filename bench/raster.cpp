// Fill rate of the rasteriser on full-screen textured, z-tested quads, the cost of one frame of
// the overlay sprite layer with all twenty sprites visible, and of 2,000 small quads drawn one
// call each. Times are wall-clock times; the raster threads are --threads (raster_flags.h).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "d3d/device_access.h"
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

// A texture of 32 x 32 texels, black around a coloured middle as the effect textures are, with
// its handle on the device; released with the graphics.
D3DTEXTUREHANDLE GlowTexture() {
    IDirectDrawSurface* surface = CreateTextureSurface(32, 32);
    if (!surface) return 0;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
        for (int y = 0; y < 32; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) +
                                                    y * desc.lPitch);
            for (int x = 0; x < 32; ++x) {
                const int d = std::abs(2 * x - 31) + std::abs(2 * y - 31);
                row[x] = d < 32 ? raster::PackRgb565(255 - d * 8, 200 - d * 6, 80) : 0;
            }
        }
        surface->Unlock(nullptr);
    }
    TextureEntry& entry = g_textures[0];
    surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&entry.texture));
    surface->Release();
    if (entry.texture) entry.texture->GetHandle(g_d3dDevice, &entry.handle);
    return entry.handle;
}

constexpr int kSmallQuads = 2000;
constexpr float kQuadPixels = 8;  // the side of each quad on screen

// Where quad `i` of the small quads lies: a grid over the screen, in clip space for a transform
// that passes positions through.
std::array<D3DVERTEX, 4> SmallQuad(int i, int width, int height) {
    const float cx = static_cast<float>(i % 50) / 50.0f * 1.8f - 0.9f;
    const float cy = static_cast<float>(i / 50) / 40.0f * 1.8f - 0.9f;
    const float hx = kQuadPixels / static_cast<float>(width);  // half the side in clip space
    const float hy = kQuadPixels / static_cast<float>(height);
    auto corner = [&](float sx, float sy, float u, float v) {
        D3DVERTEX c{};
        c.x = cx + sx * hx;
        c.y = cy + sy * hy;
        c.z = 0.5f;
        c.tu = u;
        c.tv = v;
        return c;
    };
    return {corner(-1, 1, 0, 0), corner(1, 1, 1, 0), corner(-1, -1, 0, 1), corner(1, -1, 1, 1)};
}

// 2,000 additive quads of 8 x 8 pixels, each its own two-triangle DrawPrimitive with the render
// states a particle sets before it, as the effects draw their particles: the time of a call
// besides its few pixels.
void SmallQuads(benchmark::State& state) {
    host::InstallTestHost();
    g_screenWidth = 800;
    g_screenHeight = 600;
    if (!InitGraphics(nullptr)) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    const D3DTEXTUREHANDLE texture = GlowTexture();
    std::vector<std::array<D3DVERTEX, 4>> quads;
    for (int i = 0; i < kSmallQuads; ++i)
        quads.push_back(SmallQuad(i, g_screenWidth, g_screenHeight));
    constexpr float kPassThrough[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    d3d::SetVertexTransform(g_d3dDevice, kPassThrough);
    IDirect3DDevice2* device = g_d3dDevice;
    for (auto _ : state) {
        device->BeginScene();
        for (std::array<D3DVERTEX, 4>& quad : quads) {
            D3DCLIPSTATUS status{};
            status.dwFlags = D3DCLIPSTATUS_EXTENTS2;
            status.minx = status.miny = 2048;
            device->SetClipStatus(&status);
            device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
            device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
            device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
            device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, texture);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_VERTEX, quad.data(), 4, D3DDP_WAIT);
            device->GetClipStatus(&status);
            device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
        }
        device->EndScene();
    }
    state.counters["quads"] =
        benchmark::Counter(kSmallQuads, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels_per_quad"] = kQuadPixels * kQuadPixels;
    ShutdownGraphics();
}

}  // namespace

BENCHMARK(SmallQuads)->Unit(benchmark::kMicrosecond)->UseRealTime();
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
