// The Direct3D object of a DirectDraw display: device enumeration, materials and devices.
#include "d3d/d3d.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "d3d/device.h"
#include "d3d/device_access.h"
#include "d3d/material.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"

namespace d3d {
namespace {

std::vector<HardwareDevice>& HardwareList() {
    static std::vector<HardwareDevice> list{HardwareDevice{}};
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
        if (!ddraw::DrawingViewOf(surface, view) || !(view.caps & DDSCAPS_3DDEVICE)) {
            return D3DERR_INVALIDCALL;
        }
        *device = new Device(surface);
        return D3D_OK;
    }

private:
    ComPtr<IDirectDraw> directDraw_;
};

}  // namespace

IUnknown* CreateDirect3D(IDirectDraw* directDraw) {
    if (!directDraw) return nullptr;
    return static_cast<IDirect3D2*>(new Direct3D(directDraw));
}

void SetHardwareDevices(std::vector<HardwareDevice> devices) {
    HardwareList() = std::move(devices);
}

void ResetHardwareDevices() {
    HardwareList() = {HardwareDevice{}};
}

}  // namespace d3d
