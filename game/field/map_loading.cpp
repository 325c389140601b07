/*
 * Loads the layers of a map by its index and puts the visible ones on frames in the scene.
 * CreateMapFrames has to run first, since a visible layer without its frame is refused. LoadMap
 * then swaps the meshes layer by layer: the old mesh comes off its frame and is released, and a
 * new builder is filled from that layer's path table and shown. The two collision meshes are not
 * shown; their faces go to g_actorFaces and g_cameraFaces. The lightmap layers depend on
 * g_lightmapOn and the overlay on the room's record.
 */
#include "field/map_loading.h"

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "field/map_collision.h"
#include "field/world_grid.h"

// The base names of the 81 maps, each followed by the layer suffix `s`: "obj/map/06/" and the
// map index + 1 in two digits; index 78 (room 79, the practice room) is "obj/map/p".
#define TOLLAN_MAP_NAMES(s)                                                             \
    {                                                                                   \
        "obj/map/06/01" s, "obj/map/06/02" s, "obj/map/06/03" s, "obj/map/06/04" s,     \
            "obj/map/06/05" s, "obj/map/06/06" s, "obj/map/06/07" s, "obj/map/06/08" s, \
            "obj/map/06/09" s, "obj/map/06/10" s, "obj/map/06/11" s, "obj/map/06/12" s, \
            "obj/map/06/13" s, "obj/map/06/14" s, "obj/map/06/15" s, "obj/map/06/16" s, \
            "obj/map/06/17" s, "obj/map/06/18" s, "obj/map/06/19" s, "obj/map/06/20" s, \
            "obj/map/06/21" s, "obj/map/06/22" s, "obj/map/06/23" s, "obj/map/06/24" s, \
            "obj/map/06/25" s, "obj/map/06/26" s, "obj/map/06/27" s, "obj/map/06/28" s, \
            "obj/map/06/29" s, "obj/map/06/30" s, "obj/map/06/31" s, "obj/map/06/32" s, \
            "obj/map/06/33" s, "obj/map/06/34" s, "obj/map/06/35" s, "obj/map/06/36" s, \
            "obj/map/06/37" s, "obj/map/06/38" s, "obj/map/06/39" s, "obj/map/06/40" s, \
            "obj/map/06/41" s, "obj/map/06/42" s, "obj/map/06/43" s, "obj/map/06/44" s, \
            "obj/map/06/45" s, "obj/map/06/46" s, "obj/map/06/47" s, "obj/map/06/48" s, \
            "obj/map/06/49" s, "obj/map/06/50" s, "obj/map/06/51" s, "obj/map/06/52" s, \
            "obj/map/06/53" s, "obj/map/06/54" s, "obj/map/06/55" s, "obj/map/06/56" s, \
            "obj/map/06/57" s, "obj/map/06/58" s, "obj/map/06/59" s, "obj/map/06/60" s, \
            "obj/map/06/61" s, "obj/map/06/62" s, "obj/map/06/63" s, "obj/map/06/64" s, \
            "obj/map/06/65" s, "obj/map/06/66" s, "obj/map/06/67" s, "obj/map/06/68" s, \
            "obj/map/06/69" s, "obj/map/06/70" s, "obj/map/06/71" s, "obj/map/06/72" s, \
            "obj/map/06/73" s, "obj/map/06/74" s, "obj/map/06/75" s, "obj/map/06/76" s, \
            "obj/map/06/77" s, "obj/map/06/78" s, "obj/map/p" s, "obj/map/06/80" s,     \
            "obj/map/06/81" s,                                                          \
    }

// The suffix is joined to each name at compile time: index 0 gives obj/map/06/01 here and
// obj/map/06/01_j in the next table. A name may take 31 characters at most, as the array also
// holds its closing zero.
const char g_mapPaths[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("");
const char g_mapPathsJ[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("_j");
const char g_mapPathsC[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("_c");
const char g_mapPathsA[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("_a");
const char g_mapPathsM[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("_m");
const char g_mapPathsN[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("_n");
const char g_mapPathsV[kMapCount][kMapPathBytes] = TOLLAN_MAP_NAMES("_v");
#undef TOLLAN_MAP_NAMES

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

namespace {

// A new frame below the actors' parent, at the origin of `reference` and turned like it.
bool CreateLayerFrame(IDirect3DRMFrame2** frame, IDirect3DRMFrame2* reference) {
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, frame))) return false;
    if (FAILED((*frame)->SetPosition(reference, 0.0f, 0.0f, 0.0f))) return false;
    return SUCCEEDED((*frame)->SetOrientation(reference, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f));
}

// Takes the layer's mesh off its frame (when it has one) and releases it.
bool RemoveLayerMesh(IDirect3DRMFrame2* frame, IDirect3DRMMeshBuilder2** mesh) {
    if (!*mesh) return true;
    // The frame holds its own reference to a visual, so releasing the mesh alone would leave it on
    // show. When the frame refuses, the mesh is kept and the caller stops.
    if (frame && FAILED(frame->DeleteVisual(*mesh))) return false;
    ReleaseObject(*mesh);
    return true;
}

// A new mesh builder in `mesh`, loaded from the model file `path`.
bool LoadLayerMesh(const char* path, IDirect3DRMMeshBuilder2** mesh) {
    // The new builder overwrites the pointer, so the caller must have released the old one first.
    // After a failed Load the pointer still holds the new builder.
    if (!g_d3drm || FAILED(g_d3drm->CreateMeshBuilder(mesh))) return false;
    return SUCCEEDED(
        (*mesh)->Load(const_cast<char*>(path), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr));
}

// A visible layer: the old mesh off its frame, the new one loaded and shown there.
bool ReplaceShownLayer(IDirect3DRMFrame2* frame, IDirect3DRMMeshBuilder2** mesh, const char* path,
                       bool perspective) {
    if (!frame) return false;  // the frame is made with the game objects, before any map
    if (!RemoveLayerMesh(frame, mesh)) return false;
    if (!LoadLayerMesh(path, mesh)) return false;
    if (perspective && FAILED((*mesh)->SetPerspective(TRUE))) return false;
    return SUCCEEDED(frame->AddVisual(*mesh));
}

// A collision layer: loaded, never shown.
bool ReplaceHiddenLayer(IDirect3DRMMeshBuilder2** mesh, const char* path) {
    // No frame shows this mesh, so it needs no DeleteVisual. The face set built from it holds its
    // own face references and copied vertices until BuildFaceSet replaces it.
    ReleaseObject(*mesh);
    return LoadLayerMesh(path, mesh);
}

bool IsMapIndex(int mapIndex) {
    return mapIndex >= 0 && mapIndex < kMapCount;
}

// Every face of the overlay shows its texture with black as the transparent colour.
bool MakeBlackTransparent(IDirect3DRMMeshBuilder2* mesh) {
    const int count = mesh->GetFaceCount();
    // GetFace and GetTexture each hand out a reference that is released in the same pass. Faces
    // that share a texture just set it to the same values again.
    for (int i = 0; i < count; ++i) {
        IDirect3DRMFace* face = nullptr;
        if (FAILED(mesh->GetFace(static_cast<DWORD>(i), &face)) || !face) return false;
        IDirect3DRMTexture* texture = nullptr;
        face->GetTexture(&texture);
        // A face without a texture has nothing to make transparent.
        if (texture) {
            texture->SetDecalTransparency(TRUE);
            texture->SetDecalTransparentColor(0);
            face->SetTexture(texture);
            texture->Release();
        }
        face->Release();
    }
    return true;
}

}  // namespace

bool CreateMapFrames() {
    // The map frame comes first because the overlay and lightmap frames are placed against it.
    if (!CreateLayerFrame(&g_mapFrame, g_sceneFrame)) return false;
    if (!CreateLayerFrame(&g_overlayFrame, g_mapFrame)) return false;
    if (!CreateLayerFrame(&g_radarFrame, g_sceneFrame)) return false;
    // These frames are made only if the option is on at this moment. If it is switched on later,
    // ReplaceShownLayer finds no frame and LoadLightmapLayers returns false.
    if (g_lightmapOn != 0) {
        if (!CreateLayerFrame(&g_lightmapFrameM, g_mapFrame)) return false;
        if (!CreateLayerFrame(&g_lightmapFrameA, g_mapFrame)) return false;
    }
    if (!LoadLayerMesh("obj/map/compass", &g_compassMesh)) return false;
    g_compassMesh->SetPerspective(TRUE);
    // The compass shares the radar frame but not the radar mesh, so it stays when LoadMap swaps
    // maps.
    return SUCCEEDED(g_radarFrame->AddVisual(g_compassMesh));
}

bool LoadMap(int mapIndex) {
    // Callers pass room numbers and story maps; anything else names no map.
    if (!IsMapIndex(mapIndex)) return false;
    // A failure here or in the next three layers ends the load at once. Layers already replaced
    // stay replaced, so after a false result the layers can belong to two maps.
    if (!ReplaceShownLayer(g_mapFrame, &g_mapMesh, g_mapPaths[mapIndex], true)) return false;
    if (!ReplaceShownLayer(g_radarFrame, &g_radarMesh, g_mapPathsV[mapIndex], false)) return false;
    if (!ReplaceHiddenLayer(&g_actorCollisionMesh, g_mapPathsJ[mapIndex])) return false;
    if (!ReplaceHiddenLayer(&g_cameraCollisionMesh, g_mapPathsC[mapIndex])) return false;
    // Both sets are built after their meshes are in place, as BuildFaceSet reads the global mesh
    // pointers. From here on a failure no longer changes the result: LoadMap returns true.
    BuildFaceSet(&g_actorFaces, 0);
    BuildFaceSet(&g_cameraFaces, 1);
    if (g_lightmapOn == 1) LoadLightmapLayers(mapIndex);
    LoadOverlayLayer(mapIndex);
    return true;
}

bool LoadLightmapLayers(int mapIndex) {
    if (!IsMapIndex(mapIndex)) return false;
    if (!ReplaceShownLayer(g_lightmapFrameM, &g_lightmapMeshM, g_mapPathsM[mapIndex], true))
        return false;
    return ReplaceShownLayer(g_lightmapFrameA, &g_lightmapMeshA, g_mapPathsA[mapIndex], true);
}

bool LoadOverlayLayer(int mapIndex) {
    if (!IsMapIndex(mapIndex) || !g_overlayFrame) return false;
    // The old overlay goes before the room's record is read; otherwise a room without an overlay
    // would keep showing the last one.
    if (g_overlayMesh) {
        g_overlayFrame->DeleteVisual(g_overlayMesh);
        ReleaseObject(g_overlayMesh);
    }
    // Records are indexed by room number and maps from 0: map index 4 reads record 5, one of those
    // StartNewGame switches on.
    if (g_roomRecords[mapIndex + 1].overlayOn == 0) return true;
    if (!LoadLayerMesh(g_mapPathsN[mapIndex], &g_overlayMesh)) return false;
    if (!MakeBlackTransparent(g_overlayMesh)) return false;
    if (FAILED(g_overlayMesh->SetPerspective(TRUE))) return false;
    if (FAILED(g_overlayMesh->SetQuality(D3DRMRENDER_GOURAUD))) return false;
    if (FAILED(g_overlayFrame->AddVisual(g_overlayMesh))) return false;
    return SUCCEEDED(g_overlayFrame->SetPosition(g_sceneFrame, 0.0f, 0.0f, 0.0f));
}
