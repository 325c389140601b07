#pragma once
// A 16-bit canvas with a device context over it, and ways to find what text lit on it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/gdi.h"
#include "gdi/surface_dc.h"

namespace gditest {

struct Box {
    int left = 0;  // inclusive
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;
    bool empty = true;
};

class Canvas {
public:
    Canvas(int width, int height, uint16_t fill = 0) : width_(width), height_(height) {
        pixels_.assign(static_cast<size_t>(width) * height, fill);
        dc_ = gdi::CreateSurfaceDC({pixels_.data(), width, height, width * 2});
    }
    ~Canvas() { gdi::ReleaseSurfaceDC(dc_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const std::vector<uint16_t>& pixels() const { return pixels_; }

    // The bounding box of every pixel that differs from `background`.
    Box Changed(uint16_t background = 0) const {
        Box box;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (At(x, y) == background) continue;
                if (box.empty) box = {x, y, x + 1, y + 1, false};
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        return box;
    }

    // The first column of each run of columns that hold a changed pixel.
    std::vector<int> ColumnRunStarts(uint16_t background = 0) const {
        std::vector<int> starts;
        bool inRun = false;
        for (int x = 0; x < width_; ++x) {
            bool lit = false;
            for (int y = 0; y < height_ && !lit; ++y)
                lit = At(x, y) != background;
            if (lit && !inRun) starts.push_back(x);
            inRun = lit;
        }
        return starts;
    }

    // The first row of each run of rows that hold a changed pixel.
    std::vector<int> RowRunStarts(uint16_t background = 0) const {
        std::vector<int> starts;
        bool inRun = false;
        for (int y = 0; y < height_; ++y) {
            bool lit = false;
            for (int x = 0; x < width_ && !lit; ++x)
                lit = At(x, y) != background;
            if (lit && !inRun) starts.push_back(y);
            inRun = lit;
        }
        return starts;
    }

private:
    int width_;
    int height_;
    std::vector<uint16_t> pixels_;
    HDC dc_ = nullptr;
};

// A font of the game's attributes at `height` pixels.
inline HFONT GameFont(int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                       "ＭＳ ゴシック");
}

// White text on a transparent background with the given alignment.
inline void PrepareWhiteText(HDC dc, HFONT font, UINT align) {
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, align | TA_TOP);
}

}  // namespace gditest
