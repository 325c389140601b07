#include "d3d/material.h"

namespace d3d {
namespace {

void CopyColor(const D3DCOLORVALUE& from, D3DCOLORVALUE& to) {
    to.r = from.r;
    to.g = from.g;
    to.b = from.b;
    to.a = from.a;
}

}  // namespace

HandleTable<Material>& Materials() {
    static HandleTable<Material> table;
    return table;
}

Material::~Material() {
    if (handle_) Materials().Remove(handle_);
}

HRESULT Material::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Material::SetMaterial(LPD3DMATERIAL material) {
    if (!material) return D3DERR_INVALIDCALL;
    // Word by word: callers fill the record on the stack a piece at a time, and a copy in wider
    // pieces than theirs waits for their stores to land (the particles set one every step).
    material_.dwSize = material->dwSize;
    CopyColor(material->diffuse, material_.diffuse);
    CopyColor(material->ambient, material_.ambient);
    CopyColor(material->specular, material_.specular);
    CopyColor(material->emissive, material_.emissive);
    material_.power = material->power;
    material_.hTexture = material->hTexture;
    material_.dwRampSize = material->dwRampSize;
    return D3D_OK;
}

HRESULT Material::GetHandle(LPDIRECT3DDEVICE2 device, D3DMATERIALHANDLE* handle) {
    if (!device || !handle) return D3DERR_INVALIDCALL;
    if (!handle_) handle_ = Materials().Add(this);
    *handle = handle_;
    return D3D_OK;
}

}  // namespace d3d
