#pragma once
// The game's one font and the text pass every on-screen text shares: the back buffer's device
// context, the font, a colour, a transparent background and an alignment whose y is the top.
#include <cstddef>

#include "gdi/gdi.h"
#include "win32/win32_types.h"

extern HFONT g_textFont;

// Creates the font (cell height W / 40) into g_textFont and returns it; not tested by the caller.
HFONT CreateTextFont();
void DeleteTextFont();

// Screen positions: W x n / 40, H x n / 30, H x n / 60, the product first, truncated.
int TextX(int n);
int TextY(int n);
int TextYHalf(int n);

// Starts the text pass on the back buffer; null when its device context cannot be had, and then
// nothing is drawn.
HDC BeginTextPass(COLORREF color, UINT align);
void EndTextPass(HDC dc);

// The byte length of a text held in a field of `fieldBytes`: up to its NUL, never past the field,
// so a name read from a file without its NUL cannot run on into the bytes after it.
int TextLength(const char* text, size_t fieldBytes);

// TextOutA and DrawTextA (DT_WORDBREAK) of a text bounded by its field.
void DrawTextLine(HDC dc, int x, int y, const char* text, size_t fieldBytes);
void DrawTextBox(HDC dc, RECT rect, const char* text, size_t fieldBytes);
