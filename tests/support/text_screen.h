#pragma once
// A back buffer with the game's font for its texts, and the picture a list of texts
// must make on it, drawn by the GDI of the stand-in itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/text_font.h"
#include "gdi/surface_dc.h"
#include "support/test_env.h"

namespace textscreen {

struct Text {
    std::string bytes;  // drawn with its whole length
    int x;
    int y;
    UINT align;
    COLORREF color = RGB(255, 255, 255);
};

// A text box drawn with DrawTextA and word breaks.
struct Box {
    std::string bytes;
    RECT rect;
};

class TextScreenTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetPlatform(); }

    void TearDown() override {
        DeleteTextFont();
        g_backSurface = nullptr;
        if (back_) back_->Release();
        if (dd_) dd_->Release();
        back_ = nullptr;
        dd_ = nullptr;
    }

    void StartDisplay(int width, int height) {
        g_screenWidth = width;
        g_screenHeight = height;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        ASSERT_EQ(dd_->CreateSurface(&desc, &back_, nullptr), DD_OK);
        g_backSurface = back_;
        font_ = CreateTextFont();
        ASSERT_NE(font_, nullptr);
    }

    // Fills the back buffer with one 565 colour.
    void Fill(uint16_t colour) {
        ddraw::SurfaceView view;
        ASSERT_TRUE(ddraw::ViewOf(back_, view));
        for (int y = 0; y < view.height; ++y) {
            uint16_t* row = view.pixels + y * (view.pitchBytes / 2);
            for (int x = 0; x < view.width; ++x)
                row[x] = colour;
        }
    }

    std::vector<uint16_t> BackBuffer() const {
        ddraw::SurfaceView view;
        EXPECT_TRUE(ddraw::ViewOf(back_, view));
        std::vector<uint16_t> pixels;
        for (int y = 0; y < view.height; ++y) {
            const uint16_t* row = view.pixels + y * (view.pitchBytes / 2);
            pixels.insert(pixels.end(), row, row + view.width);
        }
        return pixels;
    }

    // The screen the texts make on a background of `background`, in the game's face at
    // `fontHeight` pixels (0: the height of the display's font).
    std::vector<uint16_t> Expected(const std::vector<Text>& texts, const std::vector<Box>& boxes,
                                   uint16_t background = 0, int fontHeight = 0) const {
        std::vector<uint16_t> pixels(static_cast<size_t>(g_screenWidth) * g_screenHeight,
                                     background);
        HDC dc =
            gdi::CreateSurfaceDC({pixels.data(), g_screenWidth, g_screenHeight, g_screenWidth * 2});
        HFONT font = CreateFontA(fontHeight ? fontHeight : g_screenWidth / 40, 0, 0, 0, FW_NORMAL,
                                 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        for (const Text& t : texts) {
            SetTextColor(dc, t.color);
            SetTextAlign(dc, t.align | TA_TOP);
            TextOutA(dc, t.x, t.y, t.bytes.data(), static_cast<int>(t.bytes.size()));
        }
        SetTextColor(dc, RGB(255, 255, 255));
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        for (const Box& b : boxes) {
            RECT rect = b.rect;
            DrawTextA(dc, b.bytes.data(), static_cast<int>(b.bytes.size()), &rect, DT_WORDBREAK);
        }
        gdi::ReleaseSurfaceDC(dc);
        DeleteObject(font);
        return pixels;
    }

    static bool AllOf(const std::vector<uint16_t>& pixels, uint16_t colour) {
        for (uint16_t p : pixels) {
            if (p != colour) return false;
        }
        return true;
    }

    HFONT font_ = nullptr;  // the game's font, as its creation returned it
    IDirectDraw* dd_ = nullptr;
    IDirectDrawSurface* back_ = nullptr;
};

}  // namespace textscreen
