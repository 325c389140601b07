/*
 * Draws text with GDI straight onto the DirectDraw back buffer, using one shared font.
 * CreateTextFont must run before the first pass; after that, each BeginTextPass that returns a
 * context needs a matching EndTextPass, with the drawing calls in between.
 */
#include "engine/text_font.h"

#include <cstring>

#include "engine/graphics_device.h"
#include "engine/options.h"

HFONT g_textFont = nullptr;

HFONT CreateTextFont() {
    g_textFont = CreateFontA(g_screenWidth / 40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    return g_textFont;
}

void DeleteTextFont() {
    DeleteObject(g_textFont);
    g_textFont = nullptr;
}

int TextX(int n) {
    // Multiplying first keeps the remainder: at width 1024, n = 20 gives 512, while 1024 / 40 * 20
    // would give 500.
    return g_screenWidth * n / 40;
}

int TextY(int n) {
    return g_screenHeight * n / 30;
}

int TextYHalf(int n) {
    return g_screenHeight * n / 60;
}

HDC BeginTextPass(COLORREF color, UINT align) {
    HDC dc = nullptr;
    // On null the caller must skip EndTextPass as well, since there is no context to release.
    if (!g_backSurface || FAILED(g_backSurface->GetDC(&dc)) || !dc) return nullptr;
    SelectObject(dc, g_textFont);
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, align | TA_TOP);
    return dc;
}

void EndTextPass(HDC dc) {
    g_backSurface->ReleaseDC(dc);
}

int TextLength(const char* text, size_t fieldBytes) {
    return static_cast<int>(strnlen(text, fieldBytes));
}

void DrawTextLine(HDC dc, int x, int y, const char* text, size_t fieldBytes) {
    TextOutA(dc, x, y, text, TextLength(text, fieldBytes));
}

void DrawTextBox(HDC dc, RECT rect, const char* text, size_t fieldBytes) {
    DrawTextA(dc, text, TextLength(text, fieldBytes), &rect, DT_WORDBREAK);
}
