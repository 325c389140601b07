#include "d3d/viewport.h"

#include "d3d/device_access.h"
#include "host/faults.h"

namespace d3d {

HRESULT Viewport::QueryInterface(REFIID iid, void** object) {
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

IDirect3DViewport2* CreateViewportObject(const raster::Viewport& area) {
    return new Viewport(area);
}

raster::Viewport AreaOf(IDirect3DViewport* viewport) {
    return viewport ? static_cast<Viewport*>(viewport)->Area() : raster::Viewport{};
}

}  // namespace d3d
