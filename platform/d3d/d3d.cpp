#include "d3d/d3d.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "d3d/device_access.h"
#include "d3d/texture_bridge.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"
#include "win32/com_ptr.h"
#include "win32/ref_counted.h"

namespace {

template <typename Interface>
using Object = win32::RefCounted<Interface>;

using win32::ComPtr;

// Handles: small numbers naming live materials and textures; 0 names nothing.
template <typename T>
class HandleTable {
public:
    DWORD Add(T* object) {
        DWORD handle = next_++;
        entries_[handle] = object;
        return handle;
    }
    void Remove(DWORD handle) { entries_.erase(handle); }
    T* Find(DWORD handle) const {
        auto it = entries_.find(handle);
        return it == entries_.end() ? nullptr : it->second;
    }

private:
    DWORD next_ = 1;
    std::map<DWORD, T*> entries_;
};

class Material;
class Texture;
HandleTable<Material>& Materials() {
    static HandleTable<Material> table;
    return table;
}
HandleTable<Texture>& Textures() {
    static HandleTable<Texture> table;
    return table;
}

std::vector<d3d::HardwareDevice>& HardwareList() {
    static std::vector<d3d::HardwareDevice> list{d3d::HardwareDevice{}};
    return list;
}

constexpr size_t kMaxHardwareDevices = 8;

// Identifiers handed to the enumeration callback; they stay valid for the whole run.
const GUID* HardwareGuid(size_t index) {
    static std::array<GUID, kMaxHardwareDevices> guids = [] {
        std::array<GUID, kMaxHardwareDevices> all{};
        for (size_t i = 0; i < all.size(); ++i) {
            all[i] = IID_IDirect3DHALDevice;
            all[i].Data4[7] = static_cast<uint8_t>(all[i].Data4[7] + i);
        }
        return all;
    }();
    return &guids[index];
}

class Material final : public Object<IDirect3DMaterial2> {
public:
    ~Material() override {
        if (handle_) Materials().Remove(handle_);
    }
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT SetMaterial(LPD3DMATERIAL material) override {
        if (!material) return D3DERR_INVALIDCALL;
        material_ = *material;
        return D3D_OK;
    }
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, D3DMATERIALHANDLE* handle) override {
        if (!device || !handle) return D3DERR_INVALIDCALL;
        if (!handle_) handle_ = Materials().Add(this);
        *handle = handle_;
        return D3D_OK;
    }
    const D3DMATERIAL& Value() const { return material_; }

private:
    D3DMATERIAL material_{};
    DWORD handle_ = 0;
};

class Texture final : public Object<IDirect3DTexture2> {
public:
    explicit Texture(IDirectDrawSurface* surface) : surface_(surface) {}
    ~Texture() override {
        if (handle_) Textures().Remove(handle_);
    }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IDirect3DTexture2) {
            AddRef();
            *object = static_cast<IDirect3DTexture2*>(this);
            return S_OK;
        }
        return surface_.p->QueryInterface(iid, object);
    }
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, D3DTEXTUREHANDLE* handle) override {
        if (!device || !handle) return D3DERR_INVALIDCALL;
        if (faults::ShouldFail("IDirect3DTexture2::GetHandle")) return D3DERR_GENERIC;
        if (!handle_) handle_ = Textures().Add(this);
        *handle = handle_;
        return D3D_OK;
    }
    bool View(raster::Texture& texture) const {
        ddraw::SurfaceView view;
        if (!ddraw::ViewOf(surface_.p, view)) return false;
        texture.texels = view.pixels;
        texture.width = view.width;
        texture.height = view.height;
        texture.pitch = view.pitchBytes;
        texture.colorKeyed = view.colorKeyed;
        texture.colorKey = view.colorKey;
        texture.blackTransparent = false;
        return true;
    }

private:
    ComPtr<IDirectDrawSurface> surface_;
    DWORD handle_ = 0;
};

class Viewport final : public Object<IDirect3DViewport2> {
public:
    explicit Viewport(const raster::Viewport& area) : area_(area) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (faults::ShouldFail("IDirect3DViewport::QueryInterface")) return E_NOINTERFACE;
        if (iid == IID_IDirect3DViewport || iid == IID_IDirect3DViewport2) {
            AddRef();
            *object = static_cast<IDirect3DViewport2*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    const raster::Viewport& Area() const { return area_; }

private:
    raster::Viewport area_;
};

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

class Device final : public Object<IDirect3DDevice2> {
public:
    explicit Device(IDirectDrawSurface* surface) : surface_(surface) {
        std::memset(transform_, 0, sizeof(transform_));
        for (int i = 0; i < 4; ++i)
            transform_[i][i] = 1.0f;
    }

    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT BeginScene() override {
        if (inScene_) return D3DERR_GENERIC;
        inScene_ = true;
        return D3D_OK;
    }
    HRESULT EndScene() override {
        if (!inScene_) return D3DERR_GENERIC;
        inScene_ = false;
        return D3D_OK;
    }
    HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) override {
        if (!viewport) return D3DERR_INVALIDCALL;
        viewport_.Reset(viewport);
        return D3D_OK;
    }
    HRESULT SetClipStatus(LPD3DCLIPSTATUS status) override {
        if (!status) return D3DERR_INVALIDCALL;
        clipStatus_ = *status;
        return D3D_OK;
    }
    HRESULT GetClipStatus(LPD3DCLIPSTATUS status) override {
        if (!status) return D3DERR_INVALIDCALL;
        if (faults::ShouldFail("GetClipStatus")) return D3DERR_GENERIC;
        *status = clipStatus_;
        return D3D_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        switch (state) {
            case D3DRENDERSTATE_TEXTUREHANDLE:
                textureHandle_ = value;
                break;
            case D3DRENDERSTATE_TEXTUREPERSPECTIVE:
            case D3DRENDERSTATE_SPECULARENABLE:
                break;  // always perspective-correct; no specular light exists
            case D3DRENDERSTATE_ZENABLE:
                zEnable_ = value != 0;
                break;
            case D3DRENDERSTATE_ZWRITEENABLE:
                zWrite_ = value != 0;
                break;
            case D3DRENDERSTATE_SRCBLEND:
                srcBlend_ = value;
                break;
            case D3DRENDERSTATE_DESTBLEND:
                destBlend_ = value;
                break;
            case D3DRENDERSTATE_CULLMODE:
                cull_ = value;
                break;
            case D3DRENDERSTATE_ALPHABLENDENABLE:
                alphaBlend_ = value != 0;
                break;
            default:
                return D3DERR_INVALIDCALL;
        }
        return D3D_OK;
    }
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override {
        if (state != D3DLIGHTSTATE_MATERIAL) return D3DERR_INVALIDCALL;
        materialHandle_ = value;
        return D3D_OK;
    }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEXTYPE vertexType, LPVOID vertices,
                          DWORD count, DWORD) override {
        if (!vertices) return D3DERR_INVALIDCALL;
        if (type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLELIST) return D3DERR_INVALIDCALL;
        raster::Target target;
        if (!RenderTarget(target)) return D3DERR_GENERIC;
        raster::Viewport area{0, 0, static_cast<float>(target.width),
                              static_cast<float>(target.height)};
        scratch_.resize(count);
        if (vertexType == D3DVT_TLVERTEX) {
            ConvertTransformed(static_cast<const D3DTLVERTEX*>(vertices), count, area);
        } else if (vertexType == D3DVT_VERTEX) {
            if (viewport_.p) area = static_cast<Viewport*>(viewport_.p)->Area();
            ConvertUntransformed(static_cast<const D3DVERTEX*>(vertices), count);
        } else {
            return D3DERR_INVALIDCALL;
        }
        raster::Texture texture;
        raster::State state = CurrentState(target, texture);
        raster::Extents extents;
        if (type == D3DPT_TRIANGLESTRIP) {
            raster::DrawStrip(target, area, state, scratch_.data(), count, &extents);
        } else {
            raster::DrawTriangles(target, area, state, scratch_.data(), count, &extents);
        }
        if (!extents.Empty()) {
            clipStatus_.minx = std::min(clipStatus_.minx, extents.minX);
            clipStatus_.maxx = std::max(clipStatus_.maxx, extents.maxX);
            clipStatus_.miny = std::min(clipStatus_.miny, extents.minY);
            clipStatus_.maxy = std::max(clipStatus_.maxy, extents.maxY);
        }
        return D3D_OK;
    }

    bool RenderTarget(raster::Target& target) const {
        ddraw::SurfaceView color;
        if (!ddraw::ViewOf(surface_.p, color)) return false;
        target = raster::Target{};
        target.color = color.pixels;
        target.colorPitch = color.pitchBytes;
        target.width = color.width;
        target.height = color.height;
        ddraw::SurfaceView depth;
        if (ddraw::ViewOf(ddraw::AttachedZBuffer(surface_.p), depth) &&
            depth.width == color.width && depth.height == color.height) {
            target.depth = depth.pixels;
            target.depthPitch = depth.pitchBytes;
        }
        return true;
    }

    void SetTransform(const float (&m)[4][4]) { std::memcpy(transform_, m, sizeof(transform_)); }

private:
    raster::Blend CurrentBlend() const {
        if (!alphaBlend_) return raster::Blend::kOpaque;
        if (srcBlend_ == D3DBLEND_ONE && destBlend_ == D3DBLEND_ONE) return raster::Blend::kAdd;
        if (srcBlend_ == D3DBLEND_ZERO && destBlend_ == D3DBLEND_SRCCOLOR) {
            return raster::Blend::kMultiply;
        }
        if (srcBlend_ == D3DBLEND_ONE && destBlend_ == D3DBLEND_ZERO) {
            return raster::Blend::kOpaque;
        }
        return raster::Blend::kAlpha;
    }

    raster::State CurrentState(const raster::Target& target, raster::Texture& texture) const {
        raster::State state;
        state.zTest = zEnable_ && target.depth;
        state.zWrite = zEnable_ && zWrite_ && target.depth;
        state.blend = CurrentBlend();
        state.filter = raster::Filter::kNearest;
        state.cull = cull_ == D3DCULL_CW    ? raster::Cull::kClockwise
                     : cull_ == D3DCULL_CCW ? raster::Cull::kCounterClockwise
                                            : raster::Cull::kNone;
        if (Texture* t = Textures().Find(textureHandle_); t && t->View(texture)) {
            state.texture = &texture;
        }
        return state;
    }

    void ConvertTransformed(const D3DTLVERTEX* in, DWORD count, const raster::Viewport& area) {
        for (DWORD i = 0; i < count; ++i) {
            const D3DTLVERTEX& t = in[i];
            float w = t.rhw > 0.0f ? 1.0f / t.rhw : 1.0f;
            raster::Vertex& v = scratch_[i];
            v.x = ((t.sx - area.left) / area.width * 2.0f - 1.0f) * w;
            v.y = (1.0f - (t.sy - area.top) / area.height * 2.0f) * w;
            v.z = t.sz * w;
            v.w = w;
            v.a = static_cast<float>((t.color >> 24) & 0xFF) / 255.0f;
            v.r = static_cast<float>((t.color >> 16) & 0xFF) / 255.0f;
            v.g = static_cast<float>((t.color >> 8) & 0xFF) / 255.0f;
            v.b = static_cast<float>(t.color & 0xFF) / 255.0f;
            v.u = t.tu;
            v.v = t.tv;
        }
    }

    // No lights exist: an untransformed vertex takes the current material's emissive colour.
    void ConvertUntransformed(const D3DVERTEX* in, DWORD count) {
        float r = 1, g = 1, b = 1, a = 1;
        if (const Material* m = Materials().Find(materialHandle_)) {
            r = Clamp01(m->Value().emissive.r);
            g = Clamp01(m->Value().emissive.g);
            b = Clamp01(m->Value().emissive.b);
            a = Clamp01(m->Value().diffuse.a);
        }
        const auto& m = transform_;
        for (DWORD i = 0; i < count; ++i) {
            const D3DVERTEX& p = in[i];
            raster::Vertex& v = scratch_[i];
            v.x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
            v.y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
            v.z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
            v.w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
            v.r = r;
            v.g = g;
            v.b = b;
            v.a = a;
            v.u = p.tu;
            v.v = p.tv;
        }
    }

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

bool IsSoftwareDevice(REFCLSID guid) {
    return guid == IID_IDirect3DRampDevice || guid == IID_IDirect3DMMXDevice ||
           guid == IID_IDirect3DRGBDevice;
}

bool IsHardwareDevice(REFCLSID guid) {
    size_t count = std::min(HardwareList().size(), kMaxHardwareDevices);
    for (size_t i = 0; i < count; ++i) {
        if (guid == *HardwareGuid(i)) return true;
    }
    return false;
}

class Direct3D final : public Object<IDirect3D2> {
public:
    explicit Direct3D(IDirectDraw* directDraw) : directDraw_(directDraw) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IDirect3D2) {
            AddRef();
            *object = static_cast<IDirect3D2*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override {
        if (!callback) return D3DERR_INVALIDCALL;
        if (faults::ShouldFail("EnumDevices")) return D3DERR_GENERIC;
        char description[] = "Tollan software rasteriser";
        size_t count = std::min(HardwareList().size(), kMaxHardwareDevices);
        for (size_t i = 0; i < count; ++i) {
            D3DDEVICEDESC hardware{}, software{};
            hardware.dwSize = software.dwSize = sizeof(D3DDEVICEDESC);
            hardware.dcmColorModel = D3DCOLOR_RGB;
            hardware.dwDeviceRenderBitDepth = DDBD_16;
            hardware.dwDeviceZBufferBitDepth = HardwareList()[i].zBufferDepths;
            char name[] = "Direct3D HAL";
            if (callback(const_cast<GUID*>(HardwareGuid(i)), description, name, &hardware,
                         &software, context) == D3DENUMRET_CANCEL) {
                return D3D_OK;
            }
        }
        struct Soft {
            const GUID* guid;
            const char* name;
            D3DCOLORMODEL model;
        };
        static const GUID ramp = IID_IDirect3DRampDevice, mmx = IID_IDirect3DMMXDevice,
                          rgb = IID_IDirect3DRGBDevice;
        const Soft soft[] = {{&ramp, "Ramp Emulation", D3DCOLOR_MONO},
                             {&mmx, "MMX Emulation", D3DCOLOR_RGB},
                             {&rgb, "RGB Emulation", D3DCOLOR_RGB}};
        for (const Soft& s : soft) {
            D3DDEVICEDESC hardware{}, software{};
            hardware.dwSize = software.dwSize = sizeof(D3DDEVICEDESC);
            software.dcmColorModel = s.model;
            software.dwDeviceRenderBitDepth = DDBD_16;
            software.dwDeviceZBufferBitDepth = DDBD_16;
            std::string name = s.name;
            if (callback(const_cast<GUID*>(s.guid), description, name.data(), &hardware, &software,
                         context) == D3DENUMRET_CANCEL) {
                return D3D_OK;
            }
        }
        return D3D_OK;
    }

    HRESULT CreateMaterial(LPDIRECT3DMATERIAL2* material, IUnknown*) override {
        if (!material) return D3DERR_INVALIDCALL;
        *material = nullptr;
        if (faults::ShouldFail("CreateMaterial")) return D3DERR_GENERIC;
        *material = new Material();
        return D3D_OK;
    }

    HRESULT CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE surface,
                         LPDIRECT3DDEVICE2* device) override {
        if (!device) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (faults::ShouldFail("CreateDevice")) return D3DERR_GENERIC;
        if (!surface) return D3DERR_INVALIDCALL;
        if (!IsSoftwareDevice(deviceGuid) && !IsHardwareDevice(deviceGuid)) {
            return D3DERR_NOTFOUND;
        }
        ddraw::SurfaceView view;
        if (!ddraw::ViewOf(surface, view) || !(view.caps & DDSCAPS_3DDEVICE)) {
            return D3DERR_INVALIDCALL;
        }
        *device = new Device(surface);
        return D3D_OK;
    }

private:
    ComPtr<IDirectDraw> directDraw_;
};

}  // namespace

namespace d3d {

IUnknown* CreateDirect3D(IDirectDraw* directDraw) {
    if (!directDraw) return nullptr;
    return static_cast<IDirect3D2*>(new Direct3D(directDraw));
}

IUnknown* CreateTextureInterface(IDirectDrawSurface* surface) {
    ddraw::SurfaceView view;
    if (!ddraw::ViewOf(surface, view) || !(view.caps & DDSCAPS_TEXTURE)) return nullptr;
    return static_cast<IDirect3DTexture2*>(new Texture(surface));
}

bool RenderTargetOf(IDirect3DDevice2* device, raster::Target& target) {
    return device && static_cast<Device*>(device)->RenderTarget(target);
}

void SetVertexTransform(IDirect3DDevice2* device, const float (&m)[4][4]) {
    if (device) static_cast<Device*>(device)->SetTransform(m);
}

IDirect3DViewport2* CreateViewportObject(const raster::Viewport& area) {
    return new Viewport(area);
}

raster::Viewport AreaOf(IDirect3DViewport* viewport) {
    return viewport ? static_cast<Viewport*>(viewport)->Area() : raster::Viewport{};
}

void SetHardwareDevices(std::vector<HardwareDevice> devices) {
    HardwareList() = std::move(devices);
}

void ResetHardwareDevices() {
    HardwareList() = {HardwareDevice{}};
}

}  // namespace d3d
