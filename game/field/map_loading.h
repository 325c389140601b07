#pragma once
// The map layers: the frames and mesh builders that hold the current map's geometry. Created with
// the game objects, released by the common shutdown.
#include "d3drm/d3drm.h"

extern IDirect3DRMFrame2* g_mapFrame;
extern IDirect3DRMMeshBuilder2* g_mapMesh;
extern IDirect3DRMFrame2* g_radarFrame;
extern IDirect3DRMMeshBuilder2* g_radarMesh;
extern IDirect3DRMMeshBuilder2* g_actorCollisionMesh;
extern IDirect3DRMMeshBuilder2* g_cameraCollisionMesh;
extern IDirect3DRMFrame2* g_lightmapFrameM;
extern IDirect3DRMFrame2* g_lightmapFrameA;
extern IDirect3DRMMeshBuilder2* g_lightmapMeshM;
extern IDirect3DRMMeshBuilder2* g_lightmapMeshA;
extern IDirect3DRMFrame2* g_overlayFrame;
extern IDirect3DRMMeshBuilder2* g_overlayMesh;
