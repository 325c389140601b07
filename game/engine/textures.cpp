#include "engine/textures.h"

#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "win32/win32.h"

TextureEntry g_textures[kTextureSlotCount];

bool LoadTexture(const char* path, IDirect3DDevice2* device, TextureEntry& entry, BOOL colorKey) {
    IDirectDrawSurface* surface = nullptr;
    if (!ReadBmpTexture(path, &surface, colorKey)) return false;
    if (FAILED(surface->QueryInterface(IID_IDirect3DTexture2,
                                       reinterpret_cast<void**>(&entry.texture)))) {
        entry.texture = nullptr;
        MessageBoxA(nullptr, "テクスチャの作成に失敗しました。", "", MB_TOPMOST);
        surface->Release();
        return false;
    }
    // The texture interface keeps the surface alive; this reference is not needed any more.
    surface->Release();
    if (FAILED(entry.texture->GetHandle(device, &entry.handle))) entry.handle = 0;
    return true;
}

bool ReadBmpTexture(const char* path, IDirectDrawSurface** surface, BOOL colorKey) {
    BitmapInfo info;
    std::vector<BYTE> pixels;
    if (!ReadBitmapFile(path, info, pixels)) return false;
    IDirectDrawSurface* created = CreateTextureSurface(info.width, info.height);
    if (!created) {
        MessageBoxA(nullptr, "テクスチャサーフェイスの作成に失敗しました。", "警告", MB_TOPMOST);
        return false;
    }
    if (!CopyBitmapToSurface(&created, info, pixels.data(), colorKey)) {
        MessageBoxA(nullptr, "サーフェイスへの書き込みに失敗しました。", "警告", MB_TOPMOST);
        created->Release();
        return false;
    }
    *surface = created;
    return true;
}

IDirectDrawSurface* CreateTextureSurface(int width, int height) {
    if (!g_directDraw) return nullptr;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface* surface = nullptr;
    if (FAILED(g_directDraw->CreateSurface(&desc, &surface, nullptr))) return nullptr;
    return surface;
}
