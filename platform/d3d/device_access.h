#pragma once
// What the other stand-in services (Retained Mode, tests) need of Direct3D immediate mode: the
// device's render target, the transformation of untransformed vertices, viewport objects, and
// the device list that EnumDevices reports.
#include <vector>

#include "d3d/d3d.h"
#include "raster/raster.h"

namespace d3d {

// The device's colour buffer (its surface) and the z-buffer attached to that surface.
bool RenderTargetOf(IDirect3DDevice2* device, raster::Target& target);

// Model space to clip space for D3DVT_VERTEX draws, with row vectors: clip = (x, y, z, 1) * m.
// Retained Mode sets it to world x view x projection before it calls a user visual.
void SetVertexTransform(IDirect3DDevice2* device, const float (&m)[4][4]);

// A viewport object covering `area` of the target (one reference), as Retained Mode hands it out.
IDirect3DViewport2* CreateViewportObject(const raster::Viewport& area);
// The area of a viewport made by CreateViewportObject.
raster::Viewport AreaOf(IDirect3DViewport* viewport);

// One hardware device as EnumDevices reports it.
struct HardwareDevice {
    DWORD zBufferDepths = DDBD_16;  // DDBD_ flags offered
};

// The hardware devices EnumDevices reports before the three software devices (Ramp, MMX, RGB).
// By default one device offering 16-bit z-buffers.
void SetHardwareDevices(std::vector<HardwareDevice> devices);
void ResetHardwareDevices();

}  // namespace d3d
