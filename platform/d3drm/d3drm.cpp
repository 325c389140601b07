// The Retained Mode object: the factory of frames, meshes, animation sets, user visuals, devices
// and viewports, and the search for named objects.
#include "d3drm/d3drm.h"

#include "d3drm/rm_animation.h"
#include "d3drm/rm_viewport.h"
#include "host/faults.h"

namespace rm {
namespace {

class RetainedMode final : public IDirect3DRM, public IDirect3DRM2 {
public:
    // IUnknown, shared by both interfaces.
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IDirect3DRM2) {
            if (faults::ShouldFail("IDirect3DRM::QueryInterface")) return E_NOINTERFACE;
            *out = static_cast<IDirect3DRM2*>(this);
        } else if (iid == IID_IDirect3DRM) {
            *out = static_cast<IDirect3DRM*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateFrame(LPDIRECT3DRMFRAME parent, LPDIRECT3DRMFRAME2* frame) override {
        if (frame == nullptr) return D3DRMERR_BADVALUE;
        *frame = nullptr;
        if (faults::ShouldFail("IDirect3DRM::CreateFrame")) return D3DRMERR_BADALLOC;
        FrameImpl* parentFrame = ImplOf<FrameImpl>(parent);
        if (parent != nullptr && parentFrame == nullptr) return D3DRMERR_BADOBJECT;
        auto* created = new FrameImpl;
        if (parentFrame) parentFrame->Attach(created);
        *frame = created;
        return D3DRM_OK;
    }

    HRESULT CreateMeshBuilder(LPDIRECT3DRMMESHBUILDER2* builder) override {
        if (builder == nullptr) return D3DRMERR_BADVALUE;
        *builder = nullptr;
        if (faults::ShouldFail("IDirect3DRM::CreateMeshBuilder")) return D3DRMERR_BADALLOC;
        *builder = new MeshBuilderImpl;
        return D3DRM_OK;
    }

    HRESULT CreateAnimationSet(LPDIRECT3DRMANIMATIONSET* set) override {
        if (set == nullptr) return D3DRMERR_BADVALUE;
        *set = nullptr;
        if (faults::ShouldFail("IDirect3DRM::CreateAnimationSet")) return D3DRMERR_BADALLOC;
        *set = new AnimationSetImpl;
        return D3DRM_OK;
    }

    HRESULT CreateUserVisual(D3DRMUSERVISUALCALLBACK callback, LPVOID arg,
                             LPDIRECT3DRMUSERVISUAL* visual) override {
        if (visual == nullptr) return D3DRMERR_BADVALUE;
        *visual = nullptr;
        if (callback == nullptr) return D3DRMERR_BADVALUE;
        if (faults::ShouldFail("IDirect3DRM::CreateUserVisual")) return D3DRMERR_BADALLOC;
        *visual = new UserVisualImpl(callback, arg);
        return D3DRM_OK;
    }

    HRESULT CreateViewport(LPDIRECT3DRMDEVICE device, LPDIRECT3DRMFRAME camera, DWORD x, DWORD y,
                           DWORD width, DWORD height, LPDIRECT3DRMVIEWPORT* viewport) override {
        if (viewport == nullptr) return D3DRMERR_BADVALUE;
        *viewport = nullptr;
        if (faults::ShouldFail("IDirect3DRM::CreateViewport")) return D3DRMERR_BADALLOC;
        DeviceImpl* rmDevice = ImplOf<DeviceImpl>(device);
        FrameImpl* cameraFrame = ImplOf<FrameImpl>(camera);
        if (rmDevice == nullptr || cameraFrame == nullptr) return D3DRMERR_BADOBJECT;
        if (width == 0 || height == 0 || x + width > rmDevice->GetWidth() ||
            y + height > rmDevice->GetHeight())
            return D3DRMERR_BADVALUE;
        raster::Viewport area;
        area.left = static_cast<float>(x);
        area.top = static_cast<float>(y);
        area.width = static_cast<float>(width);
        area.height = static_cast<float>(height);
        IDirect3DViewport2* direct3d = d3d::CreateViewportObject(area);
        if (direct3d == nullptr) return D3DRMERR_BADALLOC;
        *viewport = new ViewportImpl(rmDevice, cameraFrame, area, direct3d);
        return D3DRM_OK;
    }

    HRESULT CreateDeviceFromD3D(LPDIRECT3D2 d3d, LPDIRECT3DDEVICE2 device,
                                LPDIRECT3DRMDEVICE2* rmDevice) override {
        if (rmDevice == nullptr) return D3DRMERR_BADVALUE;
        *rmDevice = nullptr;
        if (faults::ShouldFail("IDirect3DRM::CreateDeviceFromD3D")) return D3DRMERR_BADALLOC;
        if (d3d == nullptr || device == nullptr) return D3DRMERR_BADOBJECT;
        raster::Target target;
        if (!d3d::RenderTargetOf(device, target)) return D3DRMERR_BADOBJECT;
        *rmDevice = new DeviceImpl(device, target.width, target.height);
        return D3DRM_OK;
    }

    HRESULT GetNamedObject(LPCSTR name, LPDIRECT3DRMOBJECT* object) override {
        if (object == nullptr) return D3DRMERR_BADVALUE;
        *object = nullptr;
        if (name == nullptr || *name == '\0') return D3DRMERR_BADVALUE;
        IDirect3DRMObject* found = FindNamed(name);
        if (found == nullptr) return D3DRMERR_NOTFOUND;
        found->AddRef();
        *object = found;
        return D3DRM_OK;
    }

private:
    ~RetainedMode() override = default;
    ULONG refs_ = 1;
};

}  // namespace
}  // namespace rm

HRESULT Direct3DRMCreate(LPDIRECT3DRM* d3drm) {
    if (d3drm == nullptr) return D3DRMERR_BADVALUE;
    *d3drm = nullptr;
    if (faults::ShouldFail("Direct3DRMCreate")) return D3DRMERR_BADALLOC;
    *d3drm = new rm::RetainedMode;
    return D3DRM_OK;
}
