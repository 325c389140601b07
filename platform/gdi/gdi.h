#pragma once
// GDI text on device contexts over 16-bit surfaces: one font face (FreeType through fontconfig),
// code page 932 text, anti-aliased glyphs blended into RGB565 pixels.
#include "win32/win32_types.h"

using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 |
           static_cast<COLORREF>(b) << 16;
}

// CreateFontA.
constexpr int FW_NORMAL = 400;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD FIXED_PITCH = 0x01;
constexpr DWORD FF_MODERN = 0x30;

// SetBkMode.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// SetTextAlign: horizontal alignment; the reference point is always the top of the text.
constexpr UINT TA_TOP = 0;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;

// DrawTextA.
constexpr UINT DT_WORDBREAK = 0x10;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
// Selecting a font returns the one it replaces; null for anything that is not a font.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);

// `length` is a byte count of code page 932 text.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// `length` -1 reads up to the NUL. Returns the height of the text drawn, 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

namespace gdi {

// Every font is drawn with this one face; its file as fontconfig found it (empty when none).
const char* FaceFile();

}  // namespace gdi
