#include "field/map_loading.h"

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"

IDirect3DRMFrame2* g_mapFrame = nullptr;
IDirect3DRMMeshBuilder2* g_mapMesh = nullptr;
IDirect3DRMFrame2* g_radarFrame = nullptr;
IDirect3DRMMeshBuilder2* g_radarMesh = nullptr;
IDirect3DRMMeshBuilder2* g_actorCollisionMesh = nullptr;
IDirect3DRMMeshBuilder2* g_cameraCollisionMesh = nullptr;
IDirect3DRMFrame2* g_lightmapFrameM = nullptr;
IDirect3DRMFrame2* g_lightmapFrameA = nullptr;
IDirect3DRMMeshBuilder2* g_lightmapMeshM = nullptr;
IDirect3DRMMeshBuilder2* g_lightmapMeshA = nullptr;
IDirect3DRMFrame2* g_overlayFrame = nullptr;
IDirect3DRMMeshBuilder2* g_overlayMesh = nullptr;
IDirect3DRMMeshBuilder2* g_compassMesh = nullptr;

bool CreateMapFrames() {
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_mapFrame))) return false;
    g_mapFrame->SetPosition(g_sceneFrame, 0, 0, 0);
    g_mapFrame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_overlayFrame))) return false;
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_radarFrame))) return false;
    if (g_lightmapOn != 0) {
        if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_lightmapFrameM))) return false;
        if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_lightmapFrameA))) return false;
    }
    if (FAILED(g_d3drm->CreateMeshBuilder(&g_compassMesh))) return false;
    if (FAILED(g_compassMesh->Load(const_cast<char*>("obj/map/compass"), nullptr, 0, nullptr,
                                   nullptr)))
        return false;
    g_compassMesh->SetPerspective(TRUE);
    return SUCCEEDED(g_radarFrame->AddVisual(g_compassMesh));
}
bool LoadMap(int) {
    return true;
}
bool LoadLightmapLayers(int) {
    return true;
}
bool LoadOverlayLayer(int) {
    return true;
}
