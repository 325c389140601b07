#pragma once
// What DirectDraw's objects hand out on behalf of the services above it: the Direct3D interfaces
// reached through QueryInterface, the GDI device context of GetDC and the finishing of queued
// drawing. They are wired in
// platform/wiring.cpp, above both layers, so that DirectDraw names none of those services.
#include <cstdint>

#include "ddraw/ddraw.h"

namespace ddraw {

// A new interface `iid` (one reference) of the Direct3D service over `directDraw`; null when the
// service has no such interface.
IUnknown* QueryDirect3D(IDirectDraw* directDraw, REFIID iid);
// A new interface `iid` (one reference) of the Direct3D service over a texture surface; null when
// the service has no such interface or the surface is not a texture.
IUnknown* QuerySurfaceDirect3D(IDirectDrawSurface* surface, REFIID iid);

// Draws what the rasteriser has queued into any surface: called before a surface's pixels are
// read or written other than by the rasteriser (Blt, Lock, GetDC, ViewOf) and before they go.
void FinishDrawing();

// A device context drawing into RGB565 pixels until ReleaseSurfaceDC; null when it cannot be made.
HDC CreateSurfaceDC(uint16_t* pixels, int width, int height, int pitchBytes);
void ReleaseSurfaceDC(HDC dc);

}  // namespace ddraw
