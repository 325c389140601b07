#pragma once
// Textures: BMP files in texture surfaces with their Direct3D handles, by TextureId.
#include "d3d/d3d.h"
#include "ddraw/ddraw.h"

struct TextureEntry {
    IDirect3DTexture2* texture;  // null when not loaded
    D3DTEXTUREHANDLE handle;     // 0 when not loaded: draws untextured
};

constexpr int kTextureSlotCount = 40;
extern TextureEntry g_textures[kTextureSlotCount];

// Loads the BMP at `path` (no extension, e.g. "pic/fire") into `entry`; a nonzero colour key
// makes the picture's top-left colour transparent.
bool LoadTexture(const char* path, IDirect3DDevice2* device, TextureEntry& entry, BOOL colorKey);
bool ReadBmpTexture(const char* path, IDirectDrawSurface** surface, BOOL colorKey);
IDirectDrawSurface* CreateTextureSurface(int width, int height);
