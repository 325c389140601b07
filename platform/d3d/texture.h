#pragma once
// The Direct3D texture interface of a DirectDraw texture surface, and the handle that names it to
// SetRenderState.
#include "d3d/d3d_object.h"
#include "raster/raster.h"

namespace d3d {

class Texture final : public Object<IDirect3DTexture2> {
public:
    explicit Texture(IDirectDrawSurface* surface) : surface_(surface) {}
    ~Texture() override;
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, D3DTEXTUREHANDLE* handle) override;
    // The surface's texels as the rasteriser reads them; false when the surface is unusable.
    bool View(raster::Texture& texture) const;

private:
    ComPtr<IDirectDrawSurface> surface_;
    DWORD handle_ = 0;
};

// The live textures by handle.
HandleTable<Texture>& Textures();

}  // namespace d3d
