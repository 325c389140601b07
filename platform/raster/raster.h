#pragma once
// The software rasteriser every 3D draw ends in: Direct3D immediate mode (sprites, quad visuals)
// and Retained Mode (meshes). It draws triangle lists and strips given in homogeneous clip space
// into an RGB565 colour buffer with an optional 16-bit z-buffer.
//
// Conventions:
// - Clip space: a vertex is inside when -w <= x <= w, -w <= y <= w and 0 <= z <= w (w > 0).
//   Triangles are clipped against the near (z = 0) and far (z = w) planes; x and y are limited to
//   the target's clip rectangle per pixel, so geometry may extend far beyond the screen.
// - Viewport: screen x = left + (x / w + 1) * width / 2, screen y = top + (1 - y / w) * height / 2
//   (y up in clip space, down on screen). Pixel (px, py) covers the square from (px, py) to
//   (px + 1, py + 1) and is sampled at its centre (px + 0.5, py + 0.5).
// - Coverage: top-left rule, so triangles sharing an edge cover each pixel along it exactly once.
// - Depth: z / w in 0..1 is stored in the z-buffer as a 16-bit code that rises with it, from 0 at
//   z / w = 0 to 65535 at 1 (the value to clear to): a floating-point code of 1 - z / w, so that
//   every distance resolves to about 1 / 4000 of itself (detail::DepthCode). Smaller is nearer;
//   the test passes when the new code is at most one more than the stored one, so that faces in
//   one plane, whose depths round apart by about that much, draw in their order.
// - Winding: as seen on screen (x right, y down); clockwise means the screen-space signed area
//   (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0) is positive.
// - Colour: the vertex colour (r, g, b, a in 0..1, interpolated) times the texel when textured,
//   clamped to 0..1. RGB565 texels carry no alpha; the alpha is the vertex alpha.
// - Texture coordinates wrap (u = 1.25 samples like 0.25); they are interpolated
// perspective-correct.
#include <cstddef>
#include <cstdint>

namespace raster {

struct ClipRect {
    int left = 0;    // first column drawn
    int top = 0;     // first row drawn
    int right = 0;   // one past the last column drawn
    int bottom = 0;  // one past the last row drawn
};

struct Target {
    uint16_t* color = nullptr;  // RGB565 pixels, row y at color + y * colorPitch bytes
    int colorPitch = 0;         // bytes per colour row
    uint16_t* depth = nullptr;  // 16-bit z values, or null: no z test and no z write
    int depthPitch = 0;         // bytes per z row
    int width = 0;
    int height = 0;
    ClipRect clip;  // drawn area; clamped to 0..width x 0..height. Empty (all 0) = whole target
};

// Where clip space lands on the target, in pixels.
struct Viewport {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

struct Vertex {
    float x = 0, y = 0, z = 0, w = 1;  // homogeneous clip space
    float r = 1, g = 1, b = 1, a = 1;  // colour, 0..1 (values outside are clamped)
    float u = 0, v = 0;                // texture coordinates
};

struct Texture {
    const uint16_t* texels = nullptr;  // RGB565, row y at texels + y * pitch bytes
    int width = 0;
    int height = 0;
    int pitch = 0;            // bytes per row
    bool colorKeyed = false;  // texels equal to colorKey are not drawn
    uint16_t colorKey = 0;
    bool blackTransparent = false;  // texels of value 0 are not drawn (decal transparency)
};

enum class Blend {
    kOpaque,    // dst = src
    kAlpha,     // dst = src * a + dst * (1 - a)
    kAdd,       // dst = min(dst + src, 1)
    kMultiply,  // dst = dst * src
};

enum class Filter { kNearest, kBilinear };

// Which winding is not drawn.
enum class Cull { kNone, kClockwise, kCounterClockwise };

struct State {
    bool zTest = true;   // ignored without a z-buffer
    bool zWrite = true;  // ignored without a z-buffer
    Blend blend = Blend::kOpaque;
    Filter filter = Filter::kNearest;
    const Texture* texture = nullptr;  // null: colour only
    Cull cull = Cull::kNone;
};

// Screen-space bounds of what a draw rasterised (after clipping), accumulated across draws.
struct Extents {
    float minX = 1e30f, minY = 1e30f;
    float maxX = -1e30f, maxY = -1e30f;
    bool Empty() const { return minX > maxX; }
};

// Draw calls are queued and drawn together, in their order, when Finish is called: the picture
// is the one drawing each call at once gives. A call copies what it needs (its state, texture
// description, clipped and projected triangles), so its arguments may change or go once it
// returns; the pixels of the target and of the texture must stay until Finish. The queue holds
// one target: a call into another finishes the queue first. The extents of a call are known when
// it returns.
//
// Triangles (v0, v1, v2), (v3, v4, v5), ...; a trailing partial triangle is ignored.
void QueueTriangles(const Target& target, const Viewport& viewport, const State& state,
                    const Vertex* vertices, size_t count, Extents* extents = nullptr);
// Strip: triangle i is (v[i], v[i + 1], v[i + 2]), every odd one with its winding flipped back
// so that the whole strip has the winding of its first triangle.
void QueueStrip(const Target& target, const Viewport& viewport, const State& state,
                const Vertex* vertices, size_t count, Extents* extents = nullptr);
// Triangles given by index triples into `vertices`; indexes past `vertexCount` are skipped.
void QueueIndexed(const Target& target, const Viewport& viewport, const State& state,
                  const Vertex* vertices, size_t vertexCount, const uint32_t* indexes,
                  size_t indexCount, Extents* extents = nullptr);
// Draws everything queued and returns once its pixels are in the targets.
void Finish();

// The same calls drawn at once: queued, then finished.
void DrawTriangles(const Target& target, const Viewport& viewport, const State& state,
                   const Vertex* vertices, size_t count, Extents* extents = nullptr);
void DrawStrip(const Target& target, const Viewport& viewport, const State& state,
               const Vertex* vertices, size_t count, Extents* extents = nullptr);
void DrawIndexed(const Target& target, const Viewport& viewport, const State& state,
                 const Vertex* vertices, size_t vertexCount, const uint32_t* indexes,
                 size_t indexCount, Extents* extents = nullptr);

// Instruction sets of the span loops. kNone draws every state with the general one-pixel loop;
// the others draw the states the game uses with vector loops (8 pixels for SSE2 and SSE4.1, 16
// for AVX2, 32 for AVX-512 with its F, BW, VL and DQ parts). All of them draw the same picture.
enum class Simd { kNone, kSse2, kSse41, kAvx2, kAvx512 };

// Whether this processor runs `simd`.
bool SimdSupported(Simd simd);
// The span loops used from now on; false (and no change) when the processor lacks `simd`. By
// default the widest the processor runs.
bool SetSimd(Simd simd);
Simd CurrentSimd();

// Threads that draw bands of the screen, 1..8 (values outside are clamped). Each band draws the
// queued triangles that reach it in their order, so the picture is the same for any count.
// By default the processor count, at most 8.
void SetThreadCount(int threads);
int ThreadCount();
// A queue whose triangles cover fewer pixels than this (by their bounding boxes) is drawn on the
// finishing thread alone, where waking the others costs more than it saves. 0: always in bands.
void SetBandThreshold(long pixels);

// RGB565 helpers.
constexpr uint16_t PackRgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace raster
