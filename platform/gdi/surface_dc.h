#pragma once
// Device contexts over 16-bit surfaces: DirectDraw's GetDC hands its locked pixels to GDI here,
// and ReleaseDC ends the drawing.
#include <cstdint>

#include "win32/win32_types.h"

namespace gdi {

struct SurfacePixels {
    uint16_t* pixels = nullptr;  // RGB565
    int width = 0;
    int height = 0;
    int pitchBytes = 0;
};

// A device context drawing into `target` until ReleaseSurfaceDC; null when it cannot be made.
HDC CreateSurfaceDC(const SurfacePixels& target);
void ReleaseSurfaceDC(HDC dc);

// The pixels a device context draws into; null for a released or unknown context.
const SurfacePixels* SurfaceOf(HDC dc);

}  // namespace gdi
