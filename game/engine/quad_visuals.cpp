#include "engine/quad_visuals.h"

#include <cstdlib>

void SetBlendRenderStates(IDirect3DDevice2* device, int blend) {
    static constexpr DWORD kBlends[][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    };
    if (blend < kBlendAlpha || blend > kBlendMultiply) return;
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, kBlends[blend][0]);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, kBlends[blend][1]);
}

bool BuildQuadVertices(QuadVisual& record, const D3DVERTEX* table, int count, float scale) {
    record.vertices =
        static_cast<D3DVERTEX*>(std::calloc(static_cast<size_t>(count), sizeof(D3DVERTEX)));
    record.count = record.vertices ? count : 0;
    for (int i = 0; i < record.count; ++i) {
        D3DVERTEX& v = record.vertices[i];
        v.x = table[i].x * scale;
        v.y = table[i].y * scale;
        v.z = table[i].z * scale;
        v.nx = table[i].nx;
        v.ny = table[i].ny;
        v.nz = table[i].nz;
        v.tu = table[i].tu;
        v.tv = table[i].tv;
    }
    return true;
}

void FreeQuadVertices(QuadVisual& record) {
    std::free(record.vertices);
    record.vertices = nullptr;
}
