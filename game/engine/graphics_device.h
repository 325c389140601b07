#pragma once
// The display pipeline (DirectDraw display mode, primary surface with one back buffer, z-buffer,
// Direct3D device) and the one common shutdown.
#include "d3d/d3d.h"
#include "d3drm/d3drm.h"
#include "ddraw/ddraw.h"
#include "engine/release_object.h"
#include "win32/win32_types.h"

// The outcome of the device enumeration: the first hardware device and its z-buffer depth.
struct DeviceSearchResult {
    int found;         // 1 once a hardware device has been taken
    int zBufferDepth;  // bits per z value; 16 after the reset
    GUID deviceGuid;   // the device taken (a copy: the enumeration's own storage may not last)
};

extern IDirectDraw* g_directDraw;
extern IDirectDrawSurface* g_primarySurface;
extern IDirectDrawSurface* g_backSurface;
extern IDirectDrawSurface* g_zBuffer;
extern IDirect3D2* g_d3d;
extern IDirect3DDevice2* g_d3dDevice;
extern IDirect3DRM2* g_d3drm;
extern IDirect3DRMDevice2* g_rmDevice;
extern DeviceSearchResult g_deviceSearch;
// Black fill of the back buffer used by the renders.
extern DDBLTFX g_fillBltFx;

bool InitGraphics(HWND window);
void ResetGraphicsGlobals();
bool InitDirectDraw(HWND window);
bool InitDirect3D(HWND window);
HRESULT CALLBACK EnumDeviceCallback(GUID* guid, LPSTR description, LPSTR name,
                                    LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC software,
                                    LPVOID context);
bool CreateZBuffer(int depth);
// Releases every object that exists and nulls it; safe to run any number of times.
bool ShutdownGraphics();
