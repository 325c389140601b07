#pragma once
// BMP pictures converted into the display's 16-bit format, in off-screen surfaces.
#include <vector>

#include "ddraw/ddraw.h"
#include "win32/win32_types.h"

struct PixelFormatInfo {
    int redShift, greenShift, blueShift;  // position of each channel's lowest mask bit
    int redBits, greenBits, blueBits;     // width of each channel
    int redMask, greenMask, blueMask;     // the display's channel masks
};

extern PixelFormatInfo g_pixelFormat;

// A BMP file as read: the info header fields, its palette and its pixel rows (bottom-up, tightly
// packed). Only produced for files whose headers fit their contents.
struct PaletteEntry {
    BYTE blue, green, red, reserved;
};

struct BitmapInfo {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<PaletteEntry> palette;
};

// Reads the display format from `surface`; 1 on success, 0 when a mask is unusable.
int ComputePixelFormatShifts(IDirectDrawSurface* surface);
// Converts the pixels into *surface (when it exists) and keys its top-left colour when asked.
bool CopyBitmapToSurface(IDirectDrawSurface** surface, const BitmapInfo& info, const BYTE* pixels,
                         BOOL colorKey);
// Reads the BMP at `path` (no extension, e.g. "pic/gauge") into a new off-screen surface.
bool LoadBitmapSurface(const char* path, IDirectDrawSurface** surface, BOOL colorKey,
                       BOOL allowVideoMemory);
IDirectDrawSurface* CreateOffscreenSurface(int width, int height, BOOL videoMemory);
unsigned GetFreeVideoMemory();

// Reads a whole BMP file (open-always, as the game opens every file). False, without a box, for
// a missing, short or inconsistent file.
bool ReadBitmapFile(const char* path, BitmapInfo& info, std::vector<BYTE>& pixels);
