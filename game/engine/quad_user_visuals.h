#pragma once
// The Retained Mode side of the textured-quad visuals: the user visual that draws a quad record,
// its callback, and attaching it to a particle's frame.
#include "engine/quad_visuals.h"

// Fills the record, builds its vertex copy and hangs a user visual drawing it on `frame`, whose
// destruction frees the copy. Always true; when the visual cannot be made nothing is attached.
bool AttachQuadVisual(IDirect3DRMFrame* frame, QuadVisual& record, int effectSlot,
                      int particleIndex, const D3DVERTEX* table, int count, float scale,
                      int texture, int blend, BYTE zEnable);
// The vertex copy and a user visual (one reference) with the record as its argument; null when
// the visual cannot be made (the copy is freed again then).
IDirect3DRMUserVisual* CreateQuadUserVisual(QuadVisual& record, const D3DVERTEX* table, int count,
                                            float scale);
int QuadVisualCallback(LPDIRECT3DRMUSERVISUAL visual, LPVOID record, D3DRMUSERVISUALREASON reason,
                       LPDIRECT3DRMDEVICE device, LPDIRECT3DRMVIEWPORT viewport);
