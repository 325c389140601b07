#pragma once
// The device built on the game's Direct3D device, user visuals, and the viewport that renders
// a frame tree into the device's target with the software rasteriser.
#include <array>
#include <vector>

#include "d3d/device_access.h"
#include "d3drm/rm_frame.h"
#include "d3drm/rm_mesh.h"
#include "raster/raster.h"
#include "win32/com_ptr.h"

namespace rm {

class DeviceImpl final : public Object<IDirect3DRMDevice2> {
public:
    DeviceImpl(IDirect3DDevice2* device, int width, int height);

    HRESULT SetQuality(D3DRMRENDERQUALITY quality) override;
    HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality) override;
    HRESULT SetBufferCount(DWORD count) override;
    D3DRMRENDERQUALITY GetQuality() override { return quality_; }
    D3DRMTEXTUREQUALITY GetTextureQuality() override {
        return filter_ == raster::Filter::kBilinear ? D3DRMTEXTURE_LINEAR : D3DRMTEXTURE_NEAREST;
    }
    DWORD GetWidth() override { return static_cast<DWORD>(width_); }
    DWORD GetHeight() override { return static_cast<DWORD>(height_); }
    // The viewports' renders are queued; the device's update draws them.
    HRESULT Update() override;
    HRESULT SetRenderMode(DWORD flags) override;
    DWORD GetRenderMode() override { return renderMode_; }

    IDirect3DDevice2* Direct3DDevice() const { return device_; }
    raster::Filter Filter() const { return filter_; }

protected:
    std::span<const IID> Interfaces() const override;

private:
    ~DeviceImpl() override;

    win32::ComPtr<IDirect3DDevice2> device_;
    int width_;
    int height_;
    raster::Filter filter_ = raster::Filter::kNearest;
    D3DRMRENDERQUALITY quality_ = D3DRMRENDER_FLAT;
    DWORD renderMode_ = 0;
};

class UserVisualImpl final : public Object<IDirect3DRMUserVisual> {
public:
    UserVisualImpl(D3DRMUSERVISUALCALLBACK callback, void* arg) : callback_(callback), arg_(arg) {}
    int Call(D3DRMUSERVISUALREASON reason, IDirect3DRMDevice* device,
             IDirect3DRMViewport* viewport) {
        return callback_(this, arg_, reason, device, viewport);
    }

protected:
    std::span<const IID> Interfaces() const override;

private:
    D3DRMUSERVISUALCALLBACK callback_;
    void* arg_;
};

class ViewportImpl final : public Object<IDirect3DRMViewport> {
public:
    ViewportImpl(DeviceImpl* device, FrameImpl* camera, const raster::Viewport& area,
                 IDirect3DViewport2* direct3d);

    HRESULT SetBack(D3DVALUE back) override;
    HRESULT SetFront(D3DVALUE front) override;
    HRESULT SetField(D3DVALUE field) override;
    D3DVALUE GetBack() override { return back_; }
    D3DVALUE GetFront() override { return front_; }
    D3DVALUE GetField() override { return field_; }
    HRESULT Clear() override;
    HRESULT Render(LPDIRECT3DRMFRAME scene) override;
    HRESULT ForceUpdate(DWORD, DWORD, DWORD, DWORD) override { return D3DRM_OK; }
    HRESULT GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) override;

protected:
    std::span<const IID> Interfaces() const override;

private:
    // A blended face waiting for the end of the walk: its triangles in `deferred_`.
    struct Deferred {
        float depth;
        size_t first;
        size_t count;
        const TextureImpl* texture;
    };

    ~ViewportImpl() override;
    void Walk(FrameImpl* frame, const Affine& parentWorld);
    void DrawMesh(const MeshBuilderImpl& mesh, const Affine& world);
    void DrawUserVisual(UserVisualImpl& visual, const Affine& world);
    void Flush();
    void SetBatchColour(float r, float g, float b, float a);
    uint32_t BatchVertex(uint32_t index);
    void DeferFace(const std::vector<uint32_t>& indices, const TextureImpl* texture, float r,
                   float g, float b, float a);
    void DrawDeferred();
    raster::Texture RasterTexture(const TextureImpl* texture) const;
    raster::Vertex Project(Vec3 camera) const;
    bool PrepareTarget();

    win32::ComPtr<DeviceImpl> device_;
    win32::ComPtr<FrameImpl> camera_;
    win32::ComPtr<IDirect3DViewport2> direct3d_;
    raster::Viewport area_;
    float front_ = 0.5f;
    float back_ = 100.0f;
    float field_ = 0.5f;

    // Per render; kept between renders so that a render allocates nothing once warm.
    raster::Target target_;
    Affine view_;
    std::vector<Vec3> cameraSpace_;
    std::vector<raster::Vertex> projected_;  // each vertex of the mesh being drawn, uncoloured
    // The opaque faces drawn with one texture: their vertices, each once per colour it is drawn
    // with, and their triangles as index triples.
    std::vector<raster::Vertex> batch_;
    std::vector<uint32_t> batchIndexes_;
    // Where each vertex of the mesh being drawn stands in `batch_`, valid while its
    // `batchSlotEpoch_` is `batchEpoch_` (0: no slot). The epoch moves on with every flush and
    // every change of the colour faces are drawn in, so that a valid slot has that colour.
    std::vector<uint32_t> batchSlot_;
    std::vector<uint64_t> batchSlotEpoch_;
    uint64_t batchEpoch_ = 1;
    std::array<float, 4> batchColour_{};
    const TextureImpl* batchTexture_ = nullptr;
    std::vector<raster::Vertex> deferred_;
    std::vector<Deferred> deferredFaces_;
};

}  // namespace rm
