// The text of one busy frame at 640 x 480: a subtitle, a ring description and its captions.
#include <benchmark/benchmark.h>

#include <vector>

#include "gdi/gdi.h"
#include "gdi/surface_dc.h"

namespace {

void DrawFrameText(uint16_t* pixels, HFONT font) {
    HDC dc = gdi::CreateSurfaceDC({pixels, 640, 480, 1280});
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    const char line[] = "封印は弱まり、闇の王ゼフィローデが目覚めようとしている。";
    TextOutA(dc, 320, 448, line, sizeof line - 1);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    RECT box{32, 368, 640, 448};
    DrawTextA(dc, "クレストソ－ド\n斬:22 突:17 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング",
              -1, &box, DT_WORDBREAK);
    const char help[] = "左右:選択アイテムの変更　上下:リングの変更　Z,X:決定　C:リングを閉じる";
    TextOutA(dc, 32, 448, help, sizeof help - 1);
    gdi::ReleaseSurfaceDC(dc);
}

void BM_FrameText(benchmark::State& state) {
    std::vector<uint16_t> pixels(640 * 480);
    HFONT font = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                             "ＭＳ ゴシック");
    for (auto _ : state) {
        DrawFrameText(pixels.data(), font);
        benchmark::DoNotOptimize(pixels.data());
    }
    DeleteObject(font);
}
BENCHMARK(BM_FrameText);

}  // namespace

BENCHMARK_MAIN();
