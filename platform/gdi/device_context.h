#pragma once
// The state behind a device context: its pixels, the selected font and the text attributes.
#include "gdi/gdi.h"
#include "gdi/surface_dc.h"

namespace gdi {

struct Font {
    int height = 0;  // the cell height in pixels
};

// The font of a fresh device context, as the system font of a display context.
const Font& DefaultFont();

struct DeviceContext {
    SurfacePixels surface;
    const Font* font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backColor = RGB(255, 255, 255);
    int backMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
};

// The live context behind a handle; null for a released or unknown one.
DeviceContext* ContextOf(HDC dc);

// Every live context that has `font` selected goes back to the default font.
void DeselectFont(const Font* font);

}  // namespace gdi
