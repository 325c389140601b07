#pragma once
// A Direct3D material: its colours, and the handle that names it to SetLightState.
#include "d3d/d3d_object.h"

namespace d3d {

class Material final : public Object<IDirect3DMaterial2> {
public:
    ~Material() override;
    HRESULT QueryInterface(REFIID, void** object) override;
    HRESULT SetMaterial(LPD3DMATERIAL material) override;
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, D3DMATERIALHANDLE* handle) override;
    const D3DMATERIAL& Value() const { return material_; }

private:
    D3DMATERIAL material_{};
    DWORD handle_ = 0;
};

// The live materials by handle.
HandleTable<Material>& Materials();

}  // namespace d3d
