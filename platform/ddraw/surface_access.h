#pragma once
// What the other stand-in services (Direct3D, Retained Mode, tests) see of a DirectDraw surface:
// its pixels, its source colour key and the z-buffer attached to it.
#include <cstdint>

#include "ddraw/ddraw.h"

namespace ddraw {

struct SurfaceView {
    uint16_t* pixels = nullptr;  // RGB565 (z values for a z-buffer)
    int width = 0;
    int height = 0;
    int pitchBytes = 0;
    bool colorKeyed = false;  // a DDCKEY_SRCBLT key is set
    uint16_t colorKey = 0;
    DWORD caps = 0;
};

// False for a null surface. The pixels are finished: drawing queued into any surface is drawn.
bool ViewOf(IDirectDrawSurface* surface, SurfaceView& view);
// The same view without finishing: for queueing draws into the surface or sampling from it.
bool DrawingViewOf(IDirectDrawSurface* surface, SurfaceView& view);

// The z-buffer attached with AddAttachedSurface, or null; no reference is added.
IDirectDrawSurface* AttachedZBuffer(IDirectDrawSurface* surface);

// Number of surfaces alive (tests check that shutdown releases them all).
int LiveSurfaceCount();

}  // namespace ddraw
