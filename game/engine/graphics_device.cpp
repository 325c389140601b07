#include "engine/graphics_device.h"

#include <cstring>

#include "engine/bitmap_surfaces.h"
#include "engine/options.h"
#include "engine/release_object.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/map_loading.h"
#include "scenes/new_game.h"
#include "win32/win32.h"

IDirectDraw* g_directDraw = nullptr;
IDirectDrawSurface* g_primarySurface = nullptr;
IDirectDrawSurface* g_backSurface = nullptr;
IDirectDrawSurface* g_zBuffer = nullptr;
IDirect3D2* g_d3d = nullptr;
IDirect3DDevice2* g_d3dDevice = nullptr;
IDirect3DRM2* g_d3drm = nullptr;
IDirect3DRMDevice2* g_rmDevice = nullptr;
DeviceSearchResult g_deviceSearch;
DDBLTFX g_fillBltFx;

namespace {

void ShowStepFailure(const char* text) {
    MessageBoxA(nullptr, text, "", MB_TOPMOST);
}

bool CreatePrimarySurface() {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX |
                          DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    return SUCCEEDED(g_directDraw->CreateSurface(&desc, &g_primarySurface, nullptr));
}

// A frame is taken from its parent before it is released, when both exist.
template <typename T>
void ReleaseChildFrame(IDirect3DRMFrame2* parent, T*& frame) {
    if (parent && frame) parent->DeleteChild(frame);
    ReleaseObject(frame);
}

bool CreateDevice() {
    if (g_deviceSearch.found) {
        return SUCCEEDED(
            g_d3d->CreateDevice(g_deviceSearch.deviceGuid, g_backSurface, &g_d3dDevice));
    }
    for (const GUID* guid :
         {&IID_IDirect3DRampDevice, &IID_IDirect3DMMXDevice, &IID_IDirect3DRGBDevice}) {
        if (SUCCEEDED(g_d3d->CreateDevice(*guid, g_backSurface, &g_d3dDevice))) return true;
    }
    return false;
}

}  // namespace

bool InitGraphics(HWND window) {
    ResetGraphicsGlobals();
    if (!InitDirectDraw(window)) {
        ShutdownGraphics();
        MessageBoxA(nullptr, "DirectDrawの初期化に失敗しました。", "error", MB_TOPMOST);
        return false;
    }
    if (!InitDirect3D(window)) {
        ShutdownGraphics();
        MessageBoxA(nullptr, "Direct3Dの初期化に失敗しました。", "error", MB_TOPMOST);
        return false;
    }
    return true;
}

void ResetGraphicsGlobals() {
    g_directDraw = nullptr;
    g_primarySurface = nullptr;
    g_backSurface = nullptr;
    g_zBuffer = nullptr;
    g_d3d = nullptr;
    g_d3dDevice = nullptr;
    g_d3drm = nullptr;
    g_rmDevice = nullptr;
    g_viewport = nullptr;
    g_sceneFrame = nullptr;
    g_actorParentFrame = nullptr;
    g_cameraAnchorFrame = nullptr;
    g_cameraFrame = nullptr;
    for (IDirect3DRMFrame2** frame :
         {&g_mapFrame, &g_radarFrame, &g_lightmapFrameM, &g_lightmapFrameA, &g_overlayFrame}) {
        *frame = nullptr;
    }
    for (IDirect3DRMMeshBuilder2** mesh :
         {&g_mapMesh, &g_radarMesh, &g_actorCollisionMesh, &g_cameraCollisionMesh, &g_lightmapMeshM,
          &g_lightmapMeshA, &g_overlayMesh}) {
        *mesh = nullptr;
    }
    g_deviceSearch.found = 0;
    g_deviceSearch.zBufferDepth = 16;
    g_deviceSearch.deviceGuid = GUID{};
    std::memset(&g_fillBltFx, 0, sizeof(g_fillBltFx));
    g_fillBltFx.dwSize = sizeof(DDBLTFX);
    g_fillBltFx.dwFillColor = 0;
    ResetObjectTables();
}

bool InitDirectDraw(HWND window) {
    if (FAILED(DirectDrawCreate(nullptr, &g_directDraw, nullptr))) return false;
    if (FAILED(g_directDraw->SetCooperativeLevel(
            window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE))) {
        return false;
    }
    if (FAILED(g_directDraw->SetDisplayMode(static_cast<DWORD>(g_screenWidth),
                                            static_cast<DWORD>(g_screenHeight), 16))) {
        return false;
    }
    if (!CreatePrimarySurface()) {
        ShowStepFailure("FAILED CreateSurface Primary");
        return false;
    }
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    if (FAILED(g_primarySurface->GetAttachedSurface(&caps, &g_backSurface))) {
        ShowStepFailure("FAILED GetAttachedSurface");
        return false;
    }
    if (!ComputePixelFormatShifts(g_primarySurface)) {
        ShowStepFailure("FAILED CheckPixelFormat");
        return false;
    }
    return true;
}

bool InitDirect3D(HWND) {
    IDirect3DRM* d3drm = nullptr;
    if (FAILED(Direct3DRMCreate(&d3drm))) return false;
    const HRESULT found =
        d3drm->QueryInterface(IID_IDirect3DRM2, reinterpret_cast<void**>(&g_d3drm));
    d3drm->Release();
    if (FAILED(found)) return false;
    if (FAILED(g_directDraw->QueryInterface(IID_IDirect3D2, reinterpret_cast<void**>(&g_d3d)))) {
        return false;
    }
    g_d3d->EnumDevices(EnumDeviceCallback, &g_deviceSearch);
    CreateZBuffer(g_deviceSearch.zBufferDepth);
    if (!CreateDevice()) return false;
    if (FAILED(g_d3drm->CreateDeviceFromD3D(g_d3d, g_d3dDevice, &g_rmDevice))) return false;
    return SUCCEEDED(g_rmDevice->SetBufferCount(2));
}

HRESULT CALLBACK EnumDeviceCallback(GUID* guid, LPSTR, LPSTR, LPD3DDEVICEDESC hardware,
                                    LPD3DDEVICEDESC, LPVOID context) {
    auto* search = static_cast<DeviceSearchResult*>(context);
    if (search->found == 1 || !hardware || hardware->dcmColorModel == 0 || !guid) {
        return D3DENUMRET_OK;
    }
    DWORD depths = hardware->dwDeviceZBufferBitDepth;
    if (depths & DDBD_32) search->zBufferDepth = 32;
    if (depths & DDBD_24) search->zBufferDepth = 24;
    if (depths & DDBD_16) search->zBufferDepth = 16;
    search->found = 1;
    search->deviceGuid = *guid;
    return D3DENUMRET_OK;
}

bool CreateZBuffer(int depth) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_ZBUFFERBITDEPTH;
    desc.dwWidth = static_cast<DWORD>(g_screenWidth);
    desc.dwHeight = static_cast<DWORD>(g_screenHeight);
    desc.dwZBufferBitDepth = static_cast<DWORD>(depth);
    desc.ddsCaps.dwCaps =
        DDSCAPS_ZBUFFER | (g_deviceSearch.found ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    if (FAILED(g_directDraw->CreateSurface(&desc, &g_zBuffer, nullptr))) return false;
    return SUCCEEDED(g_backSurface->AddAttachedSurface(g_zBuffer));
}

bool ShutdownGraphics() {
    ShowCursor(TRUE);
    ReleaseGameResources();
    if (g_directDraw) {
        if (FAILED(g_directDraw->SetCooperativeLevel(g_mainWindow, DDSCL_NORMAL))) return false;
        if (FAILED(g_directDraw->RestoreDisplayMode())) return false;
    }
    ReleaseChildFrame(g_sceneFrame, g_cameraFrame);
    ReleaseChildFrame(g_sceneFrame, g_cameraAnchorFrame);
    ReleaseObject(g_actorCollisionMesh);
    ReleaseObject(g_cameraCollisionMesh);
    ReleaseObject(g_lightmapMeshM);
    ReleaseObject(g_lightmapMeshA);
    ReleaseChildFrame(g_actorParentFrame, g_lightmapFrameM);
    ReleaseChildFrame(g_actorParentFrame, g_lightmapFrameA);
    ReleaseObject(g_overlayMesh);
    ReleaseChildFrame(g_actorParentFrame, g_overlayFrame);
    ReleaseObject(g_mapMesh);
    ReleaseChildFrame(g_actorParentFrame, g_mapFrame);
    ReleaseObject(g_radarMesh);
    ReleaseChildFrame(g_actorParentFrame, g_radarFrame);
    ReleaseObject(g_viewport);
    ReleaseObject(g_zBuffer);
    ReleaseChildFrame(g_sceneFrame, g_actorParentFrame);
    ReleaseObject(g_sceneFrame);
    ReleaseObject(g_rmDevice);
    ReleaseObject(g_d3dDevice);
    ReleaseObject(g_d3drm);
    ReleaseObject(g_d3d);
    ReleaseObject(g_backSurface);
    ReleaseObject(g_primarySurface);
    ReleaseObject(g_directDraw);
    timeEndPeriod(1);
    return true;
}
