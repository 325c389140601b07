/*
 * Connects quad records to Retained Mode frames. AttachQuadVisual fills a record and
 * CreateQuadUserVisual registers its address as the callback argument; Retained Mode then comes
 * back through QuadVisualCallback to draw and through FreeQuadVertices when the frame is
 * destroyed. The record must therefore stay at the same address for as long as the frame lives.
 */
#include "engine/quad_user_visuals.h"

#include "engine/graphics_device.h"

bool AttachQuadVisual(IDirect3DRMFrame* frame, QuadVisual& record, int effectSlot,
                      int particleIndex, const D3DVERTEX* table, int count, float scale,
                      int texture, int blend, BYTE zEnable) {
    record.effectSlot = effectSlot;
    record.particleIndex = particleIndex;
    record.texture = texture;
    record.zEnable = zEnable;
    record.blend = blend;
    record.count = count;
    IDirect3DRMUserVisual* visual = CreateQuadUserVisual(record, table, count, scale);
    if (visual == nullptr) return true;
    frame->AddVisual(visual);
    frame->AddDestroyCallback(FreeQuadVertices, &record);
    // AddVisual gave the frame its own reference, so dropping the one from creation leaves the
    // visual's lifetime to the frame.
    visual->Release();
    return true;
}

IDirect3DRMUserVisual* CreateQuadUserVisual(QuadVisual& record, const D3DVERTEX* table, int count,
                                            float scale) {
    BuildQuadVertices(record, table, count, scale);
    IDirect3DRMUserVisual* visual = nullptr;
    if (FAILED(g_d3drm->CreateUserVisual(QuadVisualCallback, &record, &visual))) {
        // No frame will ever free the copy: free it now.
        FreeQuadVertices(nullptr, &record);
        return nullptr;
    }
    return visual;
}

int QuadVisualCallback(LPDIRECT3DRMUSERVISUAL, LPVOID record, D3DRMUSERVISUALREASON reason,
                       LPDIRECT3DRMDEVICE, LPDIRECT3DRMVIEWPORT viewport) {
    switch (reason) {
        case D3DRMUSERVISUAL_CANSEE:
            // Reports the quad as visible without testing it, so that the render call follows.
            return 1;
        case D3DRMUSERVISUAL_RENDER:
            return RenderQuadVisual(*static_cast<QuadVisual*>(record), g_d3dDevice, viewport)
                       ? 0
                       : E_FAIL;
        default:
            return 0;
    }
}
