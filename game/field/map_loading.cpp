#include "field/map_loading.h"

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
    return true;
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
