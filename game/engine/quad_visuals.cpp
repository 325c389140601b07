#include "engine/quad_visuals.h"

#include <cstdlib>

#include "effects/effect_pool.h"
#include "engine/scene_root.h"
#include "engine/textures.h"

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

bool RenderQuadVisual(QuadVisual& record, IDirect3DDevice2* device, IDirect3DRMViewport* viewport) {
    if (!device || !viewport) return false;
    IDirect3DViewport* first = nullptr;
    if (FAILED(viewport->GetDirect3DViewport(&first))) return false;
    IDirect3DViewport2* direct3dViewport = nullptr;
    HRESULT found =
        first->QueryInterface(IID_IDirect3DViewport2, reinterpret_cast<void**>(&direct3dViewport));
    first->Release();
    if (FAILED(found)) return false;
    device->SetCurrentViewport(direct3dViewport);

    D3DCLIPSTATUS status{};
    status.dwFlags = D3DCLIPSTATUS_EXTENTS2;
    status.minx = 2048;
    status.maxx = 0;
    status.miny = 2048;
    status.maxy = 0;
    device->SetClipStatus(&status);

    device->SetRenderState(D3DRENDERSTATE_ZENABLE, record.zEnable ? TRUE : FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    SetBlendRenderStates(device, record.blend);
    D3DTEXTUREHANDLE texture = 0;
    if (record.texture >= 0 && record.texture < kTextureSlotCount) {
        texture = g_textures[record.texture].handle;
    }
    device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, texture);

    D3DMATERIALHANDLE material = 0;
    if (IDirect3DMaterial2* m = ParticleMaterial(record.effectSlot, record.particleIndex)) {
        m->GetHandle(device, &material);
    }
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, material);
    if (record.vertices && record.count > 0) {
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_VERTEX, record.vertices,
                              static_cast<DWORD>(record.count), D3DDP_WAIT);
    }
    if (FAILED(device->GetClipStatus(&status))) {
        direct3dViewport->Release();
        return false;
    }
    if (g_viewport) {
        g_viewport->ForceUpdate(static_cast<DWORD>(static_cast<int>(status.minx)),
                                static_cast<DWORD>(static_cast<int>(status.miny)),
                                static_cast<DWORD>(static_cast<int>(status.maxx)),
                                static_cast<DWORD>(static_cast<int>(status.maxy)));
    }
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    direct3dViewport->Release();
    return true;
}

void FreeQuadVertices(LPDIRECT3DRMOBJECT, LPVOID record) {
    auto* quad = static_cast<QuadVisual*>(record);
    if (!quad) return;
    std::free(quad->vertices);
    quad->vertices = nullptr;
}
