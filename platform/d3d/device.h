#pragma once
// A Direct3D device: its render states, and DrawPrimitive queued to the software rasteriser (drawn
// at the end of the scene, or when the pixels are needed first) into the
// surface it was created on and that surface's z-buffer.
#include <vector>

#include "d3d/d3d_object.h"
#include "raster/raster.h"

namespace d3d {

class Device final : public Object<IDirect3DDevice2> {
public:
    explicit Device(IDirectDrawSurface* surface);

    HRESULT QueryInterface(REFIID, void** object) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) override;
    HRESULT SetClipStatus(LPD3DCLIPSTATUS status) override;
    HRESULT GetClipStatus(LPD3DCLIPSTATUS status) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEXTYPE vertexType, LPVOID vertices,
                          DWORD count, DWORD flags) override;

    bool RenderTarget(raster::Target& target) const;
    void SetTransform(const float (&m)[4][4]);

private:
    raster::Blend CurrentBlend() const;
    raster::State CurrentState(const raster::Target& target, raster::Texture& texture) const;
    void ConvertTransformed(const D3DTLVERTEX* in, DWORD count, const raster::Viewport& area);
    void ConvertUntransformed(const D3DVERTEX* in, DWORD count);

    ComPtr<IDirectDrawSurface> surface_;
    ComPtr<IDirect3DViewport2> viewport_;
    bool inScene_ = false;
    bool zEnable_ = true;
    bool zWrite_ = true;
    bool alphaBlend_ = false;
    DWORD srcBlend_ = D3DBLEND_ONE;
    DWORD destBlend_ = D3DBLEND_ZERO;
    DWORD cull_ = D3DCULL_CCW;
    DWORD textureHandle_ = 0;
    DWORD materialHandle_ = 0;
    D3DCLIPSTATUS clipStatus_{};
    float transform_[4][4];
    std::vector<raster::Vertex> scratch_;
};

}  // namespace d3d
