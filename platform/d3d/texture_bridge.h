#pragma once
// The Direct3D texture interface of a DirectDraw texture surface (its QueryInterface for
// IID_IDirect3DTexture2 lands here).
#include "ddraw/ddraw.h"

namespace d3d {

// A new texture interface (one reference) that keeps `surface` alive; null when the surface was
// not created as a texture.
IUnknown* CreateTextureInterface(IDirectDrawSurface* surface);

}  // namespace d3d
