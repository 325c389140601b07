/*
 * Draws clip-space triangles into a colour target, within its clip rectangle. Each draw call
 * builds a DrawContext, then tests, clips and projects its triangles and collects those worth
 * drawing in the calling thread's batch; pixels are written only in Finish, either by the caller
 * alone or by the band pool in blocks of rows. Both ways keep the triangles in the order given,
 * which blending and depth depend on. The batch points to a context on the caller's stack, so it
 * means nothing between calls. Preparation needs no lock, while the pool and its settings are
 * shared behind one mutex.
 */
#include "raster/raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "raster/bands.h"
#include "raster/span.h"

namespace raster {
namespace {

using detail::BandPool;
using detail::DrawnArea;
using detail::Edge;
using detail::Plane;
using detail::RowsFn;
using detail::SpanContext;
using detail::SpanFn;
using detail::TextureSampler;
using detail::TriangleRows;
using detail::TriangleSetup;

// Clip-space vertices kept within this many viewport half-sizes of the centre, so screen
// coordinates stay well inside float precision.
constexpr float kGuardBand = 8.0f;
// Keeps w clear of zero, so that the 1 / w in Project stays at about 100000 or below.
constexpr float kMinW = 1e-5f;
// Each of the seven clip planes adds at most one vertex to a convex polygon, so a triangle grows
// to 3 + 7 = 10 at most.
constexpr int kMaxPolygon = 16;
// Also the size of Batch::threadExtents, which is indexed by thread number.
constexpr int kMaxThreads = 8;
constexpr int kBandRows = 8;  // rows of one block; the threads take blocks as they come
// Bounding-box pixels of a whole draw call; a call below this is drawn by its own thread, without
// the pool.
constexpr long kDefaultBandThreshold = 16384;

struct ScreenVertex {
    // x and y are in pixels. z, iw, uw and vw are already divided by w, which makes them linear
    // across the screen; the colour is not divided, so it is interpolated in screen space.
    float x, y, z, iw, uw, vw, r, g, b, a;
};
static_assert(offsetof(ScreenVertex, a) == offsetof(ScreenVertex, r) + 3 * sizeof(float),
              "SameColour reads r, g, b and a as one block");

// The span loops of a draw call: vector loops for flat colour (white and tinted) where they cover
// the state, the general loop for the rest.
struct SpanChoice {
    RowsFn vector[2] = {};   // white, tinted; null where the vector loops do not cover the state
    SpanFn general[2] = {};  // flat, Gouraud
};

struct DrawContext {
    // The target, the state and the extents belong to the caller and are only pointed to, so a
    // context must not outlive its draw call.
    const Target* target;
    ClipRect clip;
    Viewport viewport;
    const State* state;
    bool textured;
    TextureSampler sampler;
    Extents* extents;
    SpanChoice spans;
};

// A triangle ready for its rows: gradients, edges and span loop (a vector loop over its rows, or
// else the general loop span by span).
struct Prepared {
    // Left unset: PrepareTriangle sets every member of a triangle it keeps, so that adding one to
    // a batch clears no memory.
    Prepared() {}
    TriangleSetup setup;
    RowsFn rows;
    SpanFn span;
    TriangleRows edges;
    // Rows yStart to yEnd - 1, already cut to the clip rectangle and never empty in a triangle
    // that is kept.
    int yStart, yEnd;
};

Simd WidestSimd() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // Widest first, because a processor with AVX2 reports SSE4.1 as well.
    if (__builtin_cpu_supports("avx2")) return Simd::kAvx2;
    if (__builtin_cpu_supports("sse4.1")) return Simd::kSse41;
#endif
    return Simd::kSse2;
}

std::atomic<Simd>& SelectedSimd() {
    static std::atomic<Simd> simd{WidestSimd()};
    return simd;
}

int DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 16 cores
    // become 8.
    return std::clamp(static_cast<int>(cores), 1, kMaxThreads);
}

// The band threads; one draw call at a time uses them.
struct Threads {
    std::mutex mutex;
    // Made by Finish for the first batch that needs it, and made again when count has changed
    // since.
    std::unique_ptr<BandPool> pool;
    int count = DefaultThreads();
    long threshold = kDefaultBandThreshold;
};

Threads& Bands() {
    static Threads threads;
    return threads;
}

RowsFn VectorSpan(Simd simd, const detail::SpanKey& key) {
    switch (simd) {
        case Simd::kAvx2:
            return detail::VectorSpanAvx2(key);
        case Simd::kSse41:
            return detail::VectorSpanSse41(key);
        case Simd::kSse2:
            return detail::VectorSpanSse2(key);
        case Simd::kNone:
        default:
            // With no vector loop, DrawRows falls back to the general loop, so kNone turns vector
            // drawing off altogether.
            return nullptr;
    }
}

// Vector loops cover flat colour, textures with power-of-two sides and z tested or unused.
SpanChoice ChooseSpans(const DrawContext& dc) {
    const State& state = *dc.state;
    const bool depth = dc.target->depth != nullptr;
    // Without a depth buffer both count as off, whatever the state asks for.
    const bool zTest = state.zTest && depth, zWrite = state.zWrite && depth;
    const bool bilinear = state.filter == Filter::kBilinear;
    SpanChoice choice;
    // Writing z without testing it goes to the general loops, and so does a texture of a single
    // texel.
    const bool vectorable =
        (zTest || !zWrite) &&
        (!dc.textured || (dc.sampler.pow2 && dc.sampler.pitch < 32768 &&
                          dc.sampler.height < 32768 && dc.sampler.width * dc.sampler.height > 1));
    const Simd simd = SelectedSimd().load(std::memory_order_relaxed);
    // When the state is not covered the loop does not run and both entries stay null, which
    // ChooseSpan passes on as no vector loop.
    for (int tinted = 0; tinted < 2 && vectorable; ++tinted) {
        const detail::SpanKey key{state.blend, dc.textured, bilinear,   dc.sampler.keyed,
                                  zTest,       zWrite,      tinted == 1};
        choice.vector[tinted] = VectorSpan(simd, key);
    }
    for (int gouraud = 0; gouraud < 2; ++gouraud)
        choice.general[gouraud] = detail::GeneralSpan(state.blend, dc.textured, bilinear, gouraud);
    return choice;
}

void ChooseSpan(const DrawContext& dc, Prepared& p) {
    const TriangleSetup& setup = p.setup;
    p.rows = nullptr;
    p.span = dc.spans.general[setup.gouraud ? 1 : 0];
    // Gouraud triangles keep rows null and so take the general loop. For flat ones the red, green
    // and blue at v0 stand for the whole triangle; alpha plays no part in the choice.
    if (!setup.gouraud) {
        const bool white = detail::Clamp255(setup.r.at0) == 255 &&
                           detail::Clamp255(setup.g.at0) == 255 &&
                           detail::Clamp255(setup.b.at0) == 255;
        p.rows = dc.spans.vector[white ? 0 : 1];
    }
}

Plane MakePlane(float a0, float a1, float a2, float dx1, float dy1, float dx2, float dy2,
                float invArea) {
    Plane p;
    p.at0 = a0;
    // Solves for the change per pixel in x and y from the differences to the first vertex. With
    // vertices at (0,0), (10,0) and (0,10) and values 0, 1 and 0, the area term is 100, dx is 1 *
    // 10 / 100 = 0.1 and dy is 0.
    p.dx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) * invArea;
    p.dy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) * invArea;
    return p;
}

// Orders two edge end points so that the same edge is always walked the same way.
inline Edge MakeEdge(const ScreenVertex* a, const ScreenVertex* b) {
    // Two triangles that share an edge may name its ends in opposite order. Starting from the same
    // end gives both the same slope and the same rounding, so no pixel between them is missed or
    // drawn twice.
    if (a->y > b->y || (a->y == b->y && a->x > b->x)) std::swap(a, b);
    // A horizontal edge is never walked: no row centre lies strictly inside its height.
    const float height = b->y - a->y;
    return {a->x, a->y, height != 0.0f ? (b->x - a->x) / height : 0.0f};
}

// Whether r, g, b and a are equal (as floats: -0 equals 0, NaN equals nothing), compared in one
// vector operation.
inline bool SameColour(const ScreenVertex& p, const ScreenVertex& q) {
    using Colour = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
    Colour a, b;
    std::memcpy(&a, &p.r, sizeof(a));
    std::memcpy(&b, &q.r, sizeof(b));
    // Each lane of the comparison is all ones or zero, so the AND of the four is nonzero only when
    // all four are equal.
    const Mask equal = a == b;
    return (equal[0] & equal[1] & equal[2] & equal[3]) != 0;
}

inline bool Above(const ScreenVertex* a, const ScreenVertex* b) {
    return a->y < b->y || (a->y == b->y && a->x < b->x);
}

// Returns false for a triangle that draws nothing, and may then leave p partly filled; the caller
// has to discard it.
bool PrepareTriangle(const DrawContext& dc, const ScreenVertex& v0, const ScreenVertex& v1,
                     const ScreenVertex& v2, Prepared& p) {
    float dx1 = v1.x - v0.x, dy1 = v1.y - v0.y, dx2 = v2.x - v0.x, dy2 = v2.y - v0.y;
    // Twice the signed area. The test below is written as a negation so that a NaN area is
    // rejected along with one too small to divide by.
    float area = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(area) > 1e-8f)) return false;
    Cull cull = dc.state->cull;
    // Screen y grows downwards, so a positive area is clockwise as seen: (0,0), (10,0), (10,10)
    // gives 100.
    if ((cull == Cull::kClockwise && area > 0) || (cull == Cull::kCounterClockwise && area < 0)) {
        return false;
    }
    // No two vertices share a position (the area is not zero), so this order is total.
    const ScreenVertex *top = &v0, *mid = &v1, *bottom = &v2;
    if (Above(mid, top)) std::swap(top, mid);
    if (Above(bottom, mid)) std::swap(mid, bottom);
    if (Above(mid, top)) std::swap(top, mid);
    const ClipRect& clip = dc.clip;
    // A row is covered when its centre, y + 0.5, lies from the top up to but not including the
    // bottom. A top at 2.3 and a bottom at 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so rows 2 to
    // 4; row 5, centred exactly on the bottom, is left to a triangle that starts there.
    p.yStart = std::max(clip.top, static_cast<int>(std::ceil(top->y - 0.5f)));
    p.yEnd = std::min(clip.bottom, static_cast<int>(std::ceil(bottom->y - 0.5f)));
    if (p.yStart >= p.yEnd) return false;
    float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    // Drops only triangles wholly to the left or right of the clip rectangle; the others are cut
    // to it row by row.
    if (maxX < static_cast<float>(clip.left) || minX > static_cast<float>(clip.right)) {
        return false;
    }

    float invArea = 1.0f / area;
    TriangleSetup& setup = p.setup;
    // The at0 of each plane is the value at this vertex, so pixel offsets have to be taken from
    // the same point.
    setup.x0 = v0.x;
    setup.y0 = v0.y;
    auto plane = [&](float ScreenVertex::*field) {
        return MakePlane(v0.*field, v1.*field, v2.*field, dx1, dy1, dx2, dy2, invArea);
    };
    setup.z = plane(&ScreenVertex::z);
    setup.gouraud = !SameColour(v0, v1) || !SameColour(v1, v2);
    if (setup.gouraud) {
        setup.r = plane(&ScreenVertex::r);
        setup.g = plane(&ScreenVertex::g);
        setup.b = plane(&ScreenVertex::b);
        setup.a = plane(&ScreenVertex::a);
    } else {
        // The gradients of equal values are zero (of either sign), so every pixel gets the
        // vertices' colour.
        setup.r = {v0.r, 0.0f, 0.0f};
        setup.g = {v0.g, 0.0f, 0.0f};
        setup.b = {v0.b, 0.0f, 0.0f};
        setup.a = {v0.a, 0.0f, 0.0f};
    }
    if (dc.textured) {
        setup.iw = plane(&ScreenVertex::iw);
        setup.uw = plane(&ScreenVertex::uw);
        setup.vw = plane(&ScreenVertex::vw);
    } else {
        // Prepared starts with its memory unset, so the unused planes are given values too.
        setup.iw = setup.uw = setup.vw = Plane{};
    }
    // Comes after the colours and the gouraud flag are set, since the choice reads them.
    ChooseSpan(dc, p);
    p.edges.longEdge = MakeEdge(top, bottom);
    p.edges.upper = MakeEdge(top, mid);
    p.edges.lower = MakeEdge(mid, bottom);
    p.edges.midY = mid->y;
    // The sign of a cross product tells on which side of the long edge the middle vertex lies. Top
    // (0,0), middle (5,5) and bottom (0,10) give 5 * 10 - 0 * 5 = 50: the middle is to the right,
    // so the long edge bounds the rows on the left.
    p.edges.longOnLeft =
        (mid->x - top->x) * (bottom->y - top->y) - (bottom->x - top->x) * (mid->y - top->y) > 0;
    return true;
}

// Rows first..last - 1 of a prepared triangle, their drawn area added to `e`.
void DrawRows(const DrawContext& dc, const Prepared& p, int first, int last, Extents& e) {
    const ClipRect& clip = dc.clip;
    const bool depth = dc.target->depth != nullptr;
    const SpanContext span{
        dc.target, &p.setup, &dc.sampler, dc.state->zTest && depth, dc.state->zWrite && depth,
        clip};
    // Starts inside out, so that if no row has a pixel to draw, left is not below right and e
    // stays as it was.
    DrawnArea area{clip.right, clip.left, last, first};
    if (p.rows) {
        p.rows(span, p.edges, first, last, area);
    } else {
        for (int y = first; y < last; ++y) {
            int xs, xe;
            // A thin triangle can cross a row without covering any of its columns.
            if (!detail::RowColumns(p.edges, clip, y, xs, xe)) continue;
            p.span(span, y, xs, xe);
            area.Add(y, xs, xe);
        }
    }
    if (area.left < area.right) {
        e.minX = std::min(e.minX, static_cast<float>(area.left));
        e.maxX = std::max(e.maxX, static_cast<float>(area.right));
        e.minY = std::min(e.minY, static_cast<float>(area.top));
        e.maxY = std::max(e.maxY, static_cast<float>(area.bottom));
    }
}

void Merge(Extents& into, const Extents& e) {
    into.minX = std::min(into.minX, e.minX);
    into.minY = std::min(into.minY, e.minY);
    into.maxX = std::max(into.maxX, e.maxX);
    into.maxY = std::max(into.maxY, e.maxY);
}

// The triangles of one call, prepared, then drawn whole or block by block of rows.
struct Batch {
    const DrawContext* dc = nullptr;
    std::vector<Prepared> triangles;
    long pixels = 0;  // bounding-box area
    // One for each thread number, so threads note what they drew without a lock; Finish merges
    // them once all are done.
    Extents threadExtents[kMaxThreads];
    // The triangles that reach each block of rows, in their order: those of block b are
    // binned[binStart[b]] .. binned[binStart[b + 1] - 1].
    int blockRows = kBandRows;
    std::vector<uint32_t> binStart, binned;
};

void DrawAll(Batch& batch) {
    for (const Prepared& p : batch.triangles)
        DrawRows(*batch.dc, p, p.yStart, p.yEnd, batch.threadExtents[0]);
}

// Blocks of rows from the clip rectangle's top; returns their count.
int BinTriangles(Batch& batch) {
    const int top = batch.dc->clip.top;
    const int height = batch.dc->clip.bottom - top;
    batch.blockRows = kBandRows;
    // The pool counts blocks in 16 bits. Blocks of 8 rows suffice up to 524280 rows; beyond that
    // their height doubles until the count fits.
    while ((height + batch.blockRows - 1) / batch.blockRows > BandPool::kMaxBlocks)
        batch.blockRows *= 2;
    const int rows = batch.blockRows;
    // Rounds up, so 100 rows make 13 blocks, the last with 4 rows.
    const int blocks = (height + rows - 1) / rows;
    // A counting sort. Counts are stored one place ahead, so that the running sum turns them into
    // start positions: counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    batch.binStart.assign(static_cast<size_t>(blocks) + 1, 0);
    for (const Prepared& p : batch.triangles) {
        // yEnd is exclusive, hence the - 1: rows 6 to 16 below top reach blocks 0 to 2, and the
        // triangle is listed in all three.
        for (int b = (p.yStart - top) / rows; b <= (p.yEnd - 1 - top) / rows; ++b)
            ++batch.binStart[static_cast<size_t>(b) + 1];
    }
    for (int b = 0; b < blocks; ++b)
        batch.binStart[b + 1] += batch.binStart[b];
    batch.binned.resize(batch.binStart[blocks]);
    std::vector<uint32_t>& cursor = batch.binStart;  // moved on while filling, then moved back
    // Going through the triangles in ascending order keeps each block's list in drawing order.
    for (uint32_t i = 0; i < batch.triangles.size(); ++i) {
        const Prepared& p = batch.triangles[i];
        for (int b = (p.yStart - top) / rows; b <= (p.yEnd - 1 - top) / rows; ++b)
            batch.binned[cursor[b]++] = i;
    }
    // After filling, each cursor stands at the start of the next block: 0, 2, 2, 5 has become 2,
    // 2, 5, 5. Moving all of them up one place and putting 0 in front restores the starts.
    for (int b = blocks; b > 0; --b)
        cursor[b] = cursor[b - 1];
    cursor[0] = 0;
    return blocks;
}

// The rows in block `block` of every triangle that reaches it, in their order.
void DrawBlock(void* context, int block, int thread) {
    Batch& batch = *static_cast<Batch*>(context);
    const int top = batch.dc->clip.top + block * batch.blockRows;
    const int bottom = top + batch.blockRows;
    Extents& e = batch.threadExtents[thread];
    for (uint32_t i = batch.binStart[block]; i < batch.binStart[block + 1]; ++i) {
        const Prepared& p = batch.triangles[batch.binned[i]];
        // The last block may reach past the clip rectangle, but yEnd has already been cut to it.
        DrawRows(*batch.dc, p, std::max(p.yStart, top), std::min(p.yEnd, bottom), e);
    }
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    // Every field is blended linearly, which is right only before the division by w; clipping
    // therefore comes before Project.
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
            // With w = 1 this lets x go down to -8, and the next plane lets it go up to 8, where
            // the visible range is -1 to 1. Triangles that stick out less than that are cut by the
            // clip rectangle instead of being split.
            return kGuardBand * v.w + v.x;
        case 4:
            return kGuardBand * v.w - v.x;
        case 5:
            return kGuardBand * v.w + v.y;
        default:
            return kGuardBand * v.w - v.y;
    }
}

// Clips in place, one plane after another, and returns the new vertex count; below 3 nothing is
// left to draw. poly needs room for kMaxPolygon vertices, not just for those passed in.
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
            // Wraps round to the first vertex, to close the polygon.
            const Vertex& b = poly[(i + 1) % count];
            float da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
            if (da >= 0 && out < kMaxPolygon) scratch[out++] = a;
            if ((da >= 0) != (db >= 0) && out < kMaxPolygon) {
                // The edge crosses the plane where the distance reaches zero: distances 3 and -1
                // give t = 3 / 4. The signs differ, so the divisor is never zero.
                scratch[out++] = Lerp(a, b, da / (da - db));
            }
        }
        std::copy(scratch, scratch + out, poly);
        count = out;
    }
    return count;
}

ScreenVertex Project(const DrawContext& dc, const Vertex& v) {
    // Needs w to be positive, which Inside or ClipPolygon has seen to before a vertex gets here.
    float iw = 1.0f / v.w;
    const Viewport& vp = dc.viewport;
    auto clamp01 = [](float c) { return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c); };
    ScreenVertex s;
    // Maps -1..1 to the viewport: at x / w = 0.5 in a viewport 640 wide from 0, 1.5 * 0.5 * 640 =
    // 480. y is turned over, since it points up in clip space and down on the screen.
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

bool Inside(const Vertex& v) {
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (PlaneDistance(v, plane) < 0) return false;
    }
    return true;
}

void Add(Batch& batch, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    // Prepared directly in the batch to save a copy, and taken off again if it turns out to draw
    // nothing.
    Prepared& p = batch.triangles.emplace_back();
    if (!PrepareTriangle(*batch.dc, a, b, c, p)) {
        batch.triangles.pop_back();
        return;
    }
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const ClipRect& clip = batch.dc->clip;
    const float width = std::min(maxX, static_cast<float>(clip.right)) -
                        std::max(minX, static_cast<float>(clip.left));
    // Estimates the work for the threshold in Finish by the clipped bounding box: 10.4 pixels wide
    // over 20 rows counts as 11 * 20 = 220. The added 1 keeps narrow triangles from counting as
    // nothing.
    batch.pixels += static_cast<long>(width + 1.0f) * (p.yEnd - p.yStart);
}

// A triangle with a vertex outside a clip plane: clipped to a polygon, then fanned.
void DrawClipped(Batch& batch, const Vertex& a, const Vertex& b, const Vertex& c) {
    const DrawContext& dc = *batch.dc;
    Vertex poly[kMaxPolygon];
    poly[0] = a;
    poly[1] = b;
    poly[2] = c;
    int count = ClipPolygon(poly, 3);
    if (count < 3) return;
    ScreenVertex screen[kMaxPolygon];
    for (int i = 0; i < count; ++i)
        screen[i] = Project(dc, poly[i]);
    // Five vertices make three triangles around the first one. They keep the winding of the
    // original, so culling treats them alike.
    for (int i = 1; i + 1 < count; ++i)
        Add(batch, screen[0], screen[i], screen[i + 1]);
}

void DrawOne(Batch& batch, const Vertex& a, const Vertex& b, const Vertex& c) {
    const DrawContext& dc = *batch.dc;
    if (Inside(a) && Inside(b) && Inside(c)) {
        Add(batch, Project(dc, a), Project(dc, b), Project(dc, c));
    } else {
        DrawClipped(batch, a, b, c);
    }
}

bool MakeContext(const Target& target, const Viewport& viewport, const State& state,
                 Extents* extents, DrawContext& dc) {
    if (!target.color || target.width <= 0 || target.height <= 0) return false;
    dc.target = &target;
    ClipRect clip = target.clip;
    // A clip rectangle of all zeros stands for the whole target; any other rectangle that is empty
    // after the cut below draws nothing.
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
    // A texture without texels or size is treated as no texture, and the triangles are drawn in
    // their colours alone.
    dc.textured = tex && tex->texels && tex->width > 0 && tex->height > 0;
    dc.sampler.Init(tex, dc.textured);
    dc.extents = extents;
    // Last, because it reads the target, the state and the sampler set above.
    dc.spans = ChooseSpans(dc);
    return true;
}

// One batch per thread that draws, reused from call to call.
Batch& StartBatch(const DrawContext& dc) {
    // Kept from call to call for its memory: clear leaves the capacity in place, so later calls
    // seldom allocate.
    thread_local Batch batch;
    batch.dc = &dc;
    batch.triangles.clear();
    batch.pixels = 0;
    for (Extents& e : batch.threadExtents)
        e = Extents{};
    return batch;
}

void Finish(Batch& batch) {
    if (batch.triangles.empty()) return;
    Threads& threads = Bands();
    // Held until the drawing is done, so calls from several threads draw one after the other, as
    // BandPool::Run requires.
    std::lock_guard<std::mutex> lock(threads.mutex);
    if (batch.pixels < threads.threshold || threads.count == 1) {
        DrawAll(batch);
    } else {
        if (!threads.pool || threads.pool->Threads() != threads.count) {
            // The old pool goes first, so its threads have ended before the new ones start.
            threads.pool.reset();
            threads.pool = std::make_unique<BandPool>(threads.count);
        }
        // The arguments are evaluated before the call, so the bins are complete before any worker
        // reads them.
        threads.pool->Run(DrawBlock, &batch, BinTriangles(batch));
    }
    // Merged into what the caller already holds, so one Extents can gather the area of several
    // calls.
    if (Extents* e = batch.dc->extents) {
        for (const Extents& part : batch.threadExtents)
            Merge(*e, part);
    }
}

}  // namespace

bool SimdSupported(Simd simd) {
    switch (simd) {
        case Simd::kNone:
        case Simd::kSse2:
            return true;
        case Simd::kSse41:
            return WidestSimd() == Simd::kSse41 || WidestSimd() == Simd::kAvx2;
        case Simd::kAvx2:
            return WidestSimd() == Simd::kAvx2;
    }
    return false;
}

bool SetSimd(Simd simd) {
    if (!SimdSupported(simd)) return false;
    // Takes effect with the next draw call; one already under way keeps the loops chosen in its
    // context.
    SelectedSimd().store(simd);
    return true;
}

Simd CurrentSimd() {
    return SelectedSimd().load();
}

void SetThreadCount(int threads) {
    Threads& bands = Bands();
    std::lock_guard<std::mutex> lock(bands.mutex);
    // The pool is not touched here; Finish replaces it when it next needs one. The upper limit
    // keeps thread numbers inside threadExtents.
    bands.count = std::clamp(threads, 1, kMaxThreads);
}

void SetBandThreshold(long pixels) {
    Threads& bands = Bands();
    std::lock_guard<std::mutex> lock(bands.mutex);
    // At 0, every batch goes to the pool unless the thread count is 1.
    bands.threshold = std::max(0L, pixels);
}

int ThreadCount() {
    Threads& bands = Bands();
    std::lock_guard<std::mutex> lock(bands.mutex);
    return bands.count;
}

void DrawTriangles(const Target& target, const Viewport& viewport, const State& state,
                   const Vertex* vertices, size_t count, Extents* extents) {
    DrawContext dc;
    if (!vertices || !MakeContext(target, viewport, state, extents, dc)) return;
    Batch& batch = StartBatch(dc);
    // One or two vertices left over at the end are ignored: 7 vertices draw the triangles at 0 and
    // 3.
    for (size_t i = 0; i + 2 < count; i += 3) {
        DrawOne(batch, vertices[i], vertices[i + 1], vertices[i + 2]);
    }
    Finish(batch);
}

void DrawStrip(const Target& target, const Viewport& viewport, const State& state,
               const Vertex* vertices, size_t count, Extents* extents) {
    DrawContext dc;
    if (!vertices || !MakeContext(target, viewport, state, extents, dc)) return;
    Batch& batch = StartBatch(dc);
    for (size_t i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) {
            DrawOne(batch, vertices[i], vertices[i + 1], vertices[i + 2]);
        } else {
            // Each step along a strip reverses the winding, so odd triangles swap their first two
            // vertices: the second one is drawn as 2, 1, 3. Without this, culling would drop every
            // other triangle.
            DrawOne(batch, vertices[i + 1], vertices[i], vertices[i + 2]);
        }
    }
    Finish(batch);
}

void DrawIndexed(const Target& target, const Viewport& viewport, const State& state,
                 const Vertex* vertices, size_t vertexCount, const uint32_t* indexes,
                 size_t indexCount, Extents* extents) {
    DrawContext dc;
    if (!vertices || !indexes || !MakeContext(target, viewport, state, extents, dc)) return;
    Batch& batch = StartBatch(dc);
    // Each vertex is tested and projected once, however many triangles share it; the triangles
    // are then drawn as DrawOne would draw them.
    thread_local std::vector<ScreenVertex> screen;
    thread_local std::vector<uint8_t> inside;
    screen.resize(vertexCount);
    inside.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        inside[i] = Inside(vertices[i]);
        // A vertex outside gets no projection, and its entry may be left from an earlier call; it
        // must not be read unless inside is set.
        if (inside[i]) screen[i] = Project(dc, vertices[i]);
    }
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        uint32_t a = indexes[i], b = indexes[i + 1], c = indexes[i + 2];
        // An index out of range drops its own triangle only.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        if (inside[a] && inside[b] && inside[c]) {
            Add(batch, screen[a], screen[b], screen[c]);
        } else {
            // Clipping starts from the clip-space vertices, as at least one of the three has no
            // screen position.
            DrawClipped(batch, vertices[a], vertices[b], vertices[c]);
        }
    }
    Finish(batch);
}

}  // namespace raster
