// Drawing text allocates nothing once the glyphs and buffers of a frame have been made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "gdi_canvas.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: GCC inlines them into a caller of the library's own operator new and then
// takes the free for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void DrawFrame(uint16_t* pixels, HFONT font) {
    HDC dc = gdi::CreateSurfaceDC({pixels, 640, 480, 1280});
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    const char line[] = "第二の守護者が目を覚ました。";
    TextOutA(dc, 320, 448, line, sizeof line - 1);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    RECT rect{32, 368, 640, 448};
    DrawTextA(dc, "クレストソ－ド\n斬:22 突:17 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング",
              -1, &rect, DT_WORDBREAK);
    gdi::ReleaseSurfaceDC(dc);
}

TEST(GdiAllocation, NonePerCallAfterWarmUp) {
    static uint16_t pixels[640 * 480];
    const long start = g_allocations.load();
    HFONT font = gditest::GameFont(16);
    ASSERT_GT(g_allocations.load(), start);  // the counter sees the stand-in's allocations
    DrawFrame(pixels, font);
    const long before = g_allocations.load();
    for (int frame = 0; frame < 10; ++frame)
        DrawFrame(pixels, font);
    EXPECT_EQ(g_allocations.load() - before, 0);
    DeleteObject(font);
}

}  // namespace
