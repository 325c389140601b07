#pragma once
// The map layers: the frames and mesh builders that hold the current map's geometry, and the
// loading of a map by its index (room r uses index r - 1; 78 the practice map, 79 the story
// start, 80 the ending).
#include "d3drm/d3drm.h"

constexpr int kMapCount = 81;
constexpr int kMapPathBytes = 32;

// One table per layer, indexed by map index: the base name and the "_j", "_c", "_a", "_m", "_n"
// and "_v" layers.
extern const char g_mapPaths[kMapCount][kMapPathBytes];
extern const char g_mapPathsJ[kMapCount][kMapPathBytes];
extern const char g_mapPathsC[kMapCount][kMapPathBytes];
extern const char g_mapPathsA[kMapCount][kMapPathBytes];
extern const char g_mapPathsM[kMapCount][kMapPathBytes];
extern const char g_mapPathsN[kMapCount][kMapPathBytes];
extern const char g_mapPathsV[kMapCount][kMapPathBytes];

extern IDirect3DRMFrame2* g_mapFrame;
extern IDirect3DRMMeshBuilder2* g_mapMesh;
extern IDirect3DRMFrame2* g_radarFrame;
extern IDirect3DRMMeshBuilder2* g_radarMesh;
extern IDirect3DRMMeshBuilder2* g_compassMesh;
extern IDirect3DRMMeshBuilder2* g_actorCollisionMesh;
extern IDirect3DRMMeshBuilder2* g_cameraCollisionMesh;
extern IDirect3DRMFrame2* g_lightmapFrameM;
extern IDirect3DRMFrame2* g_lightmapFrameA;
extern IDirect3DRMMeshBuilder2* g_lightmapMeshM;
extern IDirect3DRMMeshBuilder2* g_lightmapMeshA;
extern IDirect3DRMFrame2* g_overlayFrame;
extern IDirect3DRMMeshBuilder2* g_overlayMesh;

// Creates the map frames and loads the compass; once, with the game objects.
bool CreateMapFrames();
// Replaces every layer by those of `mapIndex` and rebuilds both collision face sets.
bool LoadMap(int mapIndex);
bool LoadLightmapLayers(int mapIndex);
bool LoadOverlayLayer(int mapIndex);
