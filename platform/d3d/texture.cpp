#include "d3d/texture.h"

#include "d3d/texture_bridge.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"

namespace d3d {

HandleTable<Texture>& Textures() {
    static HandleTable<Texture> table;
    return table;
}

Texture::~Texture() {
    if (handle_) Textures().Remove(handle_);
}

HRESULT Texture::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IDirect3DTexture2) {
        AddRef();
        *object = static_cast<IDirect3DTexture2*>(this);
        return S_OK;
    }
    return surface_.p->QueryInterface(iid, object);
}

HRESULT Texture::GetHandle(LPDIRECT3DDEVICE2 device, D3DTEXTUREHANDLE* handle) {
    if (!device || !handle) return D3DERR_INVALIDCALL;
    if (faults::ShouldFail("IDirect3DTexture2::GetHandle")) return D3DERR_GENERIC;
    if (!handle_) handle_ = Textures().Add(this);
    *handle = handle_;
    return D3D_OK;
}

bool Texture::View(raster::Texture& texture) const {
    ddraw::SurfaceView view;
    if (!ddraw::DrawingViewOf(surface_.p, view)) return false;
    texture.texels = view.pixels;
    texture.width = view.width;
    texture.height = view.height;
    texture.pitch = view.pitchBytes;
    texture.colorKeyed = view.colorKeyed;
    texture.colorKey = view.colorKey;
    texture.blackTransparent = false;
    return true;
}

IUnknown* CreateTextureInterface(IDirectDrawSurface* surface) {
    ddraw::SurfaceView view;
    if (!ddraw::DrawingViewOf(surface, view) || !(view.caps & DDSCAPS_TEXTURE)) return nullptr;
    return static_cast<IDirect3DTexture2*>(new Texture(surface));
}

}  // namespace d3d
