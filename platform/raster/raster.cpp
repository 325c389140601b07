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

// What one draw call's triangles are drawn with, kept with them in the queue: copies of the
// call's state and texture, so that nothing of the caller's is read after the call returns.
struct DrawContext {
    const Target* target;  // the queue's target
    ClipRect clip;
    Viewport viewport;
    State state;
    bool zTest, zWrite;  // as drawn: both false without a z-buffer
    bool textured;
    Texture texture;
    TextureSampler sampler;  // of `texture`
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
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq")) {
        return Simd::kAvx512;
    }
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

template <Blend kBlend>
RowsFn VectorSpanOfBlend(Simd simd, const detail::SpanKey& key) {
#if defined(RASTER_GENERAL_SPANS_ONLY)
    return nullptr;
#endif
    switch (simd) {
#if defined(__x86_64__) || defined(__i386__)
        case Simd::kAvx512:
            return detail::VectorSpanAvx512<kBlend>(key);
        case Simd::kAvx2:
            return detail::VectorSpanAvx2<kBlend>(key);
        case Simd::kSse41:
            return detail::VectorSpanSse41<kBlend>(key);
#endif
        case Simd::kSse2:
            return detail::VectorSpanSse2<kBlend>(key);
        case Simd::kNone:
        default:
            return nullptr;
    }
}

RowsFn VectorSpan(Simd simd, const detail::SpanKey& key) {
    switch (key.blend) {
        case Blend::kAlpha:
            return VectorSpanOfBlend<Blend::kAlpha>(simd, key);
        case Blend::kAdd:
            return VectorSpanOfBlend<Blend::kAdd>(simd, key);
        case Blend::kMultiply:
            return VectorSpanOfBlend<Blend::kMultiply>(simd, key);
        case Blend::kOpaque:
        default:
            return VectorSpanOfBlend<Blend::kOpaque>(simd, key);
    }
}

// Vector loops cover flat colour, textures with power-of-two sides and z tested or unused.
SpanChoice ChooseSpans(const DrawContext& dc) {
    const State& state = dc.state;
    const bool zTest = dc.zTest, zWrite = dc.zWrite;
    const bool bilinear = state.filter == Filter::kBilinear;
    SpanChoice choice;
    const bool vectorable =
        (zTest || !zWrite) &&
        (!dc.textured || (dc.sampler.pow2 && dc.sampler.pitch < 32768 &&
                          dc.sampler.height < 32768 && dc.sampler.width * dc.sampler.height > 1));
    const Simd simd = SelectedSimd().load(std::memory_order_relaxed);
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

bool PrepareTriangle(const DrawContext& dc, const ScreenVertex& v0, const ScreenVertex& v1,
                     const ScreenVertex& v2, Prepared& p) {
    float dx1 = v1.x - v0.x, dy1 = v1.y - v0.y, dx2 = v2.x - v0.x, dy2 = v2.y - v0.y;
    float area = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(area) > 1e-8f)) return false;
    Cull cull = dc.state.cull;
    if ((cull == Cull::kClockwise && area > 0) || (cull == Cull::kCounterClockwise && area < 0)) {
        return false;
    }
    // No two vertices share a position (the area is not zero), so this order is total.
    const ScreenVertex *top = &v0, *mid = &v1, *bottom = &v2;
    if (Above(mid, top)) std::swap(top, mid);
    if (Above(bottom, mid)) std::swap(mid, bottom);
    if (Above(mid, top)) std::swap(top, mid);
    const ClipRect& clip = dc.clip;
    p.yStart = std::max(clip.top, static_cast<int>(std::ceil(top->y - 0.5f)));
    p.yEnd = std::min(clip.bottom, static_cast<int>(std::ceil(bottom->y - 0.5f)));
    if (p.yStart >= p.yEnd) return false;
    float minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    if (maxX < static_cast<float>(clip.left) || minX > static_cast<float>(clip.right)) {
        return false;
    }

    float invArea = 1.0f / area;
    TriangleSetup& setup = p.setup;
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
        setup.iw = setup.uw = setup.vw = Plane{};
    }
    ChooseSpan(dc, p);
    p.edges.longEdge = MakeEdge(top, bottom);
    p.edges.upper = MakeEdge(top, mid);
    p.edges.lower = MakeEdge(mid, bottom);
    p.edges.midY = mid->y;
    p.edges.longOnLeft =
        (mid->x - top->x) * (bottom->y - top->y) - (bottom->x - top->x) * (mid->y - top->y) > 0;
    return true;
}

// Rows first..last - 1 of a prepared triangle.
void DrawRows(const DrawContext& dc, const Prepared& p, int first, int last) {
    const ClipRect& clip = dc.clip;
    const SpanContext span{dc.target, &p.setup, &dc.sampler, dc.zTest, dc.zWrite, clip};
    DrawnArea area{clip.right, clip.left, last, first};  // known already: AddDrawnArea
    if (p.rows) {
        p.rows(span, p.edges, first, last, area);
    } else {
        for (int y = first; y < last; ++y) {
            int xs, xe;
            if (!detail::RowColumns(p.edges, clip, y, xs, xe)) continue;
            p.span(span, y, xs, xe);
        }
    }
}

// The first row from `from` toward `to` (exclusive; either way) that has columns to draw, added
// to `area`; false when there is none.
bool AddFirstDrawnRow(const TriangleRows& rows, const ClipRect& clip, int from, int to,
                      DrawnArea& area) {
    const int step = to > from ? 1 : -1;
    for (int y = from; y != to; y += step) {
        int xs, xe;
        if (detail::RowColumns(rows, clip, y, xs, xe)) {
            area.Add(y, xs, xe);
            return true;
        }
    }
    return false;
}

// The area the rows of a prepared triangle cover, added to `e`: the columns its rows draw, as
// the span loops find them, without visiting every row. Within the rows of one short edge
// (above and below the middle vertex) each side of the span is one edge, so the first drawn
// column moves one way only from row to row, and so does the last. The leftmost drawn column of
// those rows is then in the first row with columns counted from the end where the left edge is
// leftmost, the rightmost likewise, and the top and bottom rows are the first rows with columns
// counted from either end of the triangle.
void AddDrawnArea(const DrawContext& dc, const Prepared& p, Extents& e) {
    const ClipRect& clip = dc.clip;
    const TriangleRows& rows = p.edges;
    DrawnArea area{clip.right, clip.left, p.yEnd, p.yStart};
    if (!AddFirstDrawnRow(rows, clip, p.yStart, p.yEnd, area)) return;
    AddFirstDrawnRow(rows, clip, p.yEnd - 1, p.yStart - 1, area);
    // The first row below the middle vertex, as RowColumns divides them.
    int split = std::clamp(static_cast<int>(std::ceil(rows.midY - 0.5f)), p.yStart, p.yEnd);
    while (split > p.yStart && static_cast<float>(split - 1) + 0.5f >= rows.midY)
        --split;
    while (split < p.yEnd && static_cast<float>(split) + 0.5f < rows.midY)
        ++split;
    const struct {
        int first, end;
        const Edge& shortEdge;
    } pieces[] = {{p.yStart, split, rows.upper}, {split, p.yEnd, rows.lower}};
    for (const auto& piece : pieces) {
        if (piece.first >= piece.end) continue;
        const float left = rows.longOnLeft ? rows.longEdge.slope : piece.shortEdge.slope;
        const float right = rows.longOnLeft ? piece.shortEdge.slope : rows.longEdge.slope;
        // From the end where the left edge is leftmost, and where the right edge is rightmost.
        if (left < 0) {
            AddFirstDrawnRow(rows, clip, piece.end - 1, piece.first - 1, area);
        } else {
            AddFirstDrawnRow(rows, clip, piece.first, piece.end, area);
        }
        if (right > 0) {
            AddFirstDrawnRow(rows, clip, piece.end - 1, piece.first - 1, area);
        } else {
            AddFirstDrawnRow(rows, clip, piece.first, piece.end, area);
        }
    }
    e.minX = std::min(e.minX, static_cast<float>(area.left));
    e.maxX = std::max(e.maxX, static_cast<float>(area.right));
    e.minY = std::min(e.minY, static_cast<float>(area.top));
    e.maxY = std::max(e.maxY, static_cast<float>(area.bottom));
}

// The draw calls queued since the last Finish, all into one target: each call's context and its
// prepared triangles in submission order. Finish draws them whole, or block by block of rows on
// the band threads, each block drawing every triangle that reaches it in submission order.
// Nothing is freed between frames: the contexts and triangle arrays are reused.
class Queue {
public:
    bool Empty() const { return used_ == 0; }
    long Pixels() const { return pixels_; }

    // Whether draws into `target` may join the queue (it is empty or holds the same buffers).
    bool Accepts(const Target& target) const {
        return contexts_ == 0 ||
               (target.color == target_.color && target.colorPitch == target_.colorPitch &&
                target.depth == target_.depth && target.depthPitch == target_.depthPitch &&
                target.width == target_.width && target.height == target_.height);
    }

    // A context for the next call's triangles; the target must be accepted.
    DrawContext& NewContext(const Target& target) {
        if (contexts_ == 0) target_ = target;
        if (contexts_ == store_.size()) store_.push_back(std::make_unique<DrawContext>());
        DrawContext& dc = *store_[contexts_++];
        dc.target = &target_;
        return dc;
    }
    // Gives back the context last made when its call queued no triangle.
    void DropContextIfUnused() {
        if (contexts_ > 0 && (owners_.empty() || owners_.back() != contexts_ - 1)) --contexts_;
    }
    uint32_t CurrentContext() const { return static_cast<uint32_t>(contexts_ - 1); }

    // A triangle slot of the current context; Commit keeps it.
    Prepared& NextTriangle() {
        if (triangles_.size() == used_) triangles_.emplace_back();
        return triangles_[used_];
    }
    void Commit(long pixels) {
        ++used_;
        owners_.push_back(CurrentContext());
        pixels_ += pixels;
    }
    size_t Triangles() const { return used_; }
    const Prepared& Triangle(size_t i) const { return triangles_[i]; }
    const DrawContext& ContextOf(size_t i) const { return *store_[owners_[i]]; }

    void Clear() {
        contexts_ = 0;
        used_ = 0;
        owners_.clear();
        pixels_ = 0;
    }

    void DrawAll() const {
        for (size_t i = 0; i < used_; ++i) {
            const Prepared& p = triangles_[i];
            DrawRows(ContextOf(i), p, p.yStart, p.yEnd);
        }
    }

    // Blocks of rows from the target's top; returns their count.
    int Bin() {
        blockRows_ = kBandRows;
        while ((target_.height + blockRows_ - 1) / blockRows_ > BandPool::kMaxBlocks)
            blockRows_ *= 2;
        const int rows = blockRows_;
        const int blocks = (target_.height + rows - 1) / rows;
        binStart_.assign(static_cast<size_t>(blocks) + 1, 0);
        for (size_t i = 0; i < used_; ++i) {
            const Prepared& p = triangles_[i];
            for (int b = p.yStart / rows; b <= (p.yEnd - 1) / rows; ++b)
                ++binStart_[static_cast<size_t>(b) + 1];
        }
        for (int b = 0; b < blocks; ++b)
            binStart_[b + 1] += binStart_[b];
        binned_.resize(binStart_[blocks]);
        std::vector<uint32_t>& cursor = binStart_;  // moved on while filling, then moved back
        for (size_t i = 0; i < used_; ++i) {
            const Prepared& p = triangles_[i];
            for (int b = p.yStart / rows; b <= (p.yEnd - 1) / rows; ++b)
                binned_[cursor[b]++] = static_cast<uint32_t>(i);
        }
        for (int b = blocks; b > 0; --b)
            cursor[b] = cursor[b - 1];
        cursor[0] = 0;
        return blocks;
    }

    // The rows in block `block` of every triangle that reaches it, in submission order.
    static void DrawBlock(void* context, int block, int) {
        const Queue& queue = *static_cast<const Queue*>(context);
        const int top = block * queue.blockRows_;
        const int bottom = top + queue.blockRows_;
        for (uint32_t i = queue.binStart_[block]; i < queue.binStart_[block + 1]; ++i) {
            const uint32_t t = queue.binned_[i];
            const Prepared& p = queue.triangles_[t];
            DrawRows(queue.ContextOf(t), p, std::max(p.yStart, top), std::min(p.yEnd, bottom));
        }
    }

    // Scratch of the indexed draws: each vertex's projection and whether it is inside.
    std::vector<ScreenVertex> screen;
    std::vector<uint8_t> inside;

private:
    Target target_;
    std::vector<std::unique_ptr<DrawContext>> store_;
    size_t contexts_ = 0;
    std::vector<Prepared> triangles_;  // the first used_ are queued
    size_t used_ = 0;
    std::vector<uint32_t> owners_;  // the context of each queued triangle
    long pixels_ = 0;               // bounding-box area of the queued triangles
    int blockRows_ = kBandRows;
    // The triangles that reach each block of rows, in their order: those of block b are
    // binned_[binStart_[b]] .. binned_[binStart_[b + 1] - 1].
    std::vector<uint32_t> binStart_, binned_;
};
// The queue and the band threads that draw it, one call at a time.
struct Rasteriser {
    std::mutex mutex;
    Queue queue;
    // Made by Finish for the first batch that needs it, and made again when count has changed
    // since.
    std::unique_ptr<BandPool> pool;
    int count = DefaultThreads();
    long threshold = kDefaultBandThreshold;
};

Rasteriser& Shared() {
    static Rasteriser rasteriser;
    return rasteriser;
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

void Add(Queue& queue, const DrawContext& dc, const ScreenVertex& a, const ScreenVertex& b,
         const ScreenVertex& c) {
    Prepared& p = queue.NextTriangle();
    if (!PrepareTriangle(dc, a, b, c, p)) return;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const ClipRect& clip = dc.clip;
    const float width = std::min(maxX, static_cast<float>(clip.right)) -
                        std::max(minX, static_cast<float>(clip.left));
    queue.Commit(static_cast<long>(width + 1.0f) * (p.yEnd - p.yStart));
}

// A triangle with a vertex outside a clip plane: clipped to a polygon, then fanned.
void AddClipped(Queue& queue, const DrawContext& dc, const Vertex& a, const Vertex& b,
                const Vertex& c) {
    Vertex poly[kMaxPolygon];
    poly[0] = a;
    poly[1] = b;
    poly[2] = c;
    int count = ClipPolygon(poly, 3);
    if (count < 3) return;
    ScreenVertex screen[kMaxPolygon];
    for (int i = 0; i < count; ++i)
        screen[i] = Project(dc, poly[i]);
    for (int i = 1; i + 1 < count; ++i)
        Add(queue, dc, screen[0], screen[i], screen[i + 1]);
}

void AddOne(Queue& queue, const DrawContext& dc, const Vertex& a, const Vertex& b,
            const Vertex& c) {
    if (Inside(a) && Inside(b) && Inside(c)) {
        Add(queue, dc, Project(dc, a), Project(dc, b), Project(dc, c));
    } else {
        AddClipped(queue, dc, a, b, c);
    }
}

// Draws everything queued; the lock is held.
void FinishLocked(Rasteriser& r) {
    Queue& queue = r.queue;
    if (queue.Empty()) {
        queue.Clear();
        return;
    }
    if (queue.Pixels() < r.threshold || r.count == 1) {
        queue.DrawAll();
    } else {
        if (!r.pool || r.pool->Threads() != r.count) {
            r.pool.reset();
            r.pool = std::make_unique<BandPool>(r.count);
        }
        r.pool->Run(Queue::DrawBlock, &queue, queue.Bin());
    }
    queue.Clear();
}

// A context for one call's triangles into `target`, the queue finished first when it holds
// another target; null when the call draws nothing.
DrawContext* StartCall(Rasteriser& r, const Target& target, const Viewport& viewport,
                       const State& state) {
    if (!target.color || target.width <= 0 || target.height <= 0) return nullptr;
    ClipRect clip = target.clip;
    if (clip.left == 0 && clip.top == 0 && clip.right == 0 && clip.bottom == 0) {
        clip = {0, 0, target.width, target.height};
    }
    clip.left = std::max(0, clip.left);
    clip.top = std::max(0, clip.top);
    clip.right = std::min(target.width, clip.right);
    clip.bottom = std::min(target.height, clip.bottom);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return nullptr;
    if (!r.queue.Accepts(target)) FinishLocked(r);
    DrawContext& dc = r.queue.NewContext(target);
    dc.clip = clip;
    dc.viewport = viewport;
    dc.state = state;
    const bool depth = target.depth != nullptr;
    dc.zTest = state.zTest && depth;
    dc.zWrite = state.zWrite && depth;
    const Texture* tex = state.texture;
    dc.textured = tex && tex->texels && tex->width > 0 && tex->height > 0;
    if (dc.textured) dc.texture = *tex;
    dc.state.texture = dc.textured ? &dc.texture : nullptr;
    dc.sampler = TextureSampler{};
    dc.sampler.Init(&dc.texture, dc.textured);
    dc.spans = ChooseSpans(dc);
    return &dc;
}

// The drawn area of the triangles queued from `first` on, when the caller asks for it; the
// call's context given back when it queued nothing.
void EndCall(Queue& queue, size_t first, Extents* extents) {
    if (extents) {
        for (size_t i = first; i < queue.Triangles(); ++i)
            AddDrawnArea(queue.ContextOf(i), queue.Triangle(i), *extents);
    }
    queue.DropContextIfUnused();
}

void QueueTrianglesLocked(Rasteriser& r, const Target& target, const Viewport& viewport,
                          const State& state, const Vertex* vertices, size_t count,
                          Extents* extents) {
    if (!vertices) return;
    DrawContext* dc = StartCall(r, target, viewport, state);
    if (!dc) return;
    const size_t first = r.queue.Triangles();
    for (size_t i = 0; i + 2 < count; i += 3)
        AddOne(r.queue, *dc, vertices[i], vertices[i + 1], vertices[i + 2]);
    EndCall(r.queue, first, extents);
}

void QueueStripLocked(Rasteriser& r, const Target& target, const Viewport& viewport,
                      const State& state, const Vertex* vertices, size_t count, Extents* extents) {
    if (!vertices) return;
    DrawContext* dc = StartCall(r, target, viewport, state);
    if (!dc) return;
    const size_t first = r.queue.Triangles();
    for (size_t i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) {
            AddOne(r.queue, *dc, vertices[i], vertices[i + 1], vertices[i + 2]);
        } else {
            AddOne(r.queue, *dc, vertices[i + 1], vertices[i], vertices[i + 2]);
        }
    }
    EndCall(r.queue, first, extents);
}

void QueueIndexedLocked(Rasteriser& r, const Target& target, const Viewport& viewport,
                        const State& state, const Vertex* vertices, size_t vertexCount,
                        const uint32_t* indexes, size_t indexCount, Extents* extents) {
    if (!vertices || !indexes) return;
    DrawContext* dc = StartCall(r, target, viewport, state);
    if (!dc) return;
    Queue& queue = r.queue;
    const size_t first = queue.Triangles();
    // Each vertex is tested and projected once, however many triangles share it; the triangles
    // are then queued as AddOne would queue them.
    queue.screen.resize(vertexCount);
    queue.inside.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        queue.inside[i] = Inside(vertices[i]);
        if (queue.inside[i]) queue.screen[i] = Project(*dc, vertices[i]);
    }
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        uint32_t a = indexes[i], b = indexes[i + 1], c = indexes[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        if (queue.inside[a] && queue.inside[b] && queue.inside[c]) {
            Add(queue, *dc, queue.screen[a], queue.screen[b], queue.screen[c]);
        } else {
            AddClipped(queue, *dc, vertices[a], vertices[b], vertices[c]);
        }
    }
    EndCall(queue, first, extents);
}

// Runs `call` on the shared rasteriser under its lock and returns what it returns.
template <typename Call>
decltype(auto) WithRasteriser(Call call) {
    Rasteriser& r = Shared();
    std::lock_guard<std::mutex> lock(r.mutex);
    return call(r);
}

}  // namespace

bool SimdSupported(Simd simd) {
    switch (simd) {
        case Simd::kNone:
        case Simd::kSse2:
            return true;
        case Simd::kSse41:
            return WidestSimd() != Simd::kSse2;
        case Simd::kAvx2:
            return WidestSimd() == Simd::kAvx2 || WidestSimd() == Simd::kAvx512;
        case Simd::kAvx512:
            return WidestSimd() == Simd::kAvx512;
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
    WithRasteriser([&](Rasteriser& r) { r.count = std::clamp(threads, 1, kMaxThreads); });
}

void SetBandThreshold(long pixels) {
    WithRasteriser([&](Rasteriser& r) { r.threshold = std::max(0L, pixels); });
}

int ThreadCount() {
    return WithRasteriser([](Rasteriser& r) { return r.count; });
}

void QueueTriangles(const Target& target, const Viewport& viewport, const State& state,
                    const Vertex* vertices, size_t count, Extents* extents) {
    WithRasteriser([&](Rasteriser& r) {
        QueueTrianglesLocked(r, target, viewport, state, vertices, count, extents);
    });
}

void QueueStrip(const Target& target, const Viewport& viewport, const State& state,
                const Vertex* vertices, size_t count, Extents* extents) {
    WithRasteriser([&](Rasteriser& r) {
        QueueStripLocked(r, target, viewport, state, vertices, count, extents);
    });
}

void QueueIndexed(const Target& target, const Viewport& viewport, const State& state,
                  const Vertex* vertices, size_t vertexCount, const uint32_t* indexes,
                  size_t indexCount, Extents* extents) {
    WithRasteriser([&](Rasteriser& r) {
        QueueIndexedLocked(r, target, viewport, state, vertices, vertexCount, indexes, indexCount,
                           extents);
    });
}

void Finish() {
    WithRasteriser(FinishLocked);
}

// The drawing calls queue and finish under one lock, so that no other call's draws join theirs.
void DrawTriangles(const Target& target, const Viewport& viewport, const State& state,
                   const Vertex* vertices, size_t count, Extents* extents) {
    WithRasteriser([&](Rasteriser& r) {
        QueueTrianglesLocked(r, target, viewport, state, vertices, count, extents);
        FinishLocked(r);
    });
}

void DrawStrip(const Target& target, const Viewport& viewport, const State& state,
               const Vertex* vertices, size_t count, Extents* extents) {
    WithRasteriser([&](Rasteriser& r) {
        QueueStripLocked(r, target, viewport, state, vertices, count, extents);
        FinishLocked(r);
    });
}

void DrawIndexed(const Target& target, const Viewport& viewport, const State& state,
                 const Vertex* vertices, size_t vertexCount, const uint32_t* indexes,
                 size_t indexCount, Extents* extents) {
    WithRasteriser([&](Rasteriser& r) {
        QueueIndexedLocked(r, target, viewport, state, vertices, vertexCount, indexes, indexCount,
                           extents);
        FinishLocked(r);
    });
}

}  // namespace raster
