/*
 * Builds the Retained Mode scene: the device's quality, a root frame with three children, and a
 * viewport that looks through the camera frame. The order is fixed, because the children need the
 * root as their parent and the viewport needs the camera frame. It all relies on g_d3drm and
 * g_rmDevice existing; a failure makes CreateScene shut graphics down and return false.
 */
#include "engine/scene_root.h"

#include "engine/graphics_device.h"
#include "engine/options.h"

IDirect3DRMFrame2* g_sceneFrame = nullptr;
IDirect3DRMFrame2* g_actorParentFrame = nullptr;
IDirect3DRMFrame2* g_cameraAnchorFrame = nullptr;
IDirect3DRMFrame2* g_cameraFrame = nullptr;
IDirect3DRMViewport* g_viewport = nullptr;

bool CreateScene() {
    if (!CreateSceneFrames() || !CreateMainViewport()) {
        ShutdownGraphics();
        return false;
    }
    return true;
}

bool SetDeviceRenderQuality() {
    if (FAILED(g_rmDevice->SetQuality(D3DRMRENDER_FLAT))) return false;
    // Texture type 0 picks nearest-point sampling, any other value linear filtering.
    const D3DRMTEXTUREQUALITY filter =
        g_textureType != 0 ? D3DRMTEXTURE_LINEAR : D3DRMTEXTURE_NEAREST;
    if (FAILED(g_rmDevice->SetTextureQuality(filter))) return false;
    // Blended mode mixes transparent surfaces with what lies behind them, which depends on drawing
    // order; sorted mode supplies that order.
    return SUCCEEDED(g_rmDevice->SetRenderMode(D3DRMRENDERMODE_BLENDEDTRANSPARENCY |
                                               D3DRMRENDERMODE_SORTEDTRANSPARENCY));
}

bool CreateSceneFrames() {
    if (!SetDeviceRenderQuality()) return false;
    if (FAILED(g_d3drm->CreateFrame(nullptr, &g_sceneFrame))) return false;
    g_sceneFrame->SetSceneBackground(0xff000000);
    if (FAILED(g_d3drm->CreateFrame(g_sceneFrame, &g_actorParentFrame))) return false;
    if (FAILED(g_d3drm->CreateFrame(g_sceneFrame, &g_cameraAnchorFrame))) return false;
    return SUCCEEDED(g_d3drm->CreateFrame(g_sceneFrame, &g_cameraFrame));
}

bool CreateMainViewport() {
    if (FAILED(g_d3drm->CreateViewport(g_rmDevice, g_cameraFrame, 0, 0, g_rmDevice->GetWidth(),
                                       g_rmDevice->GetHeight(), &g_viewport))) {
        ShutdownGraphics();
        return false;
    }
    g_viewport->SetBack(100.0f);
    g_viewport->SetFront(0.0f);
    return true;
}
