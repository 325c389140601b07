#pragma once
// Textured-quad visuals: a scaled copy of a vertex table drawn as one Direct3D triangle strip
// with a texture, a blend mode, the owning particle's material and an optional z test.
#include "d3d/d3d.h"
#include "d3drm/d3drm.h"

enum BlendMode : int {
    kBlendAlpha = 0,     // source alpha / inverse source alpha
    kBlendAdd = 1,       // one / one
    kBlendMultiply = 2,  // zero / source colour
};

struct QuadVisual {
    D3DVERTEX* vertices;  // this visual's own scaled copy of the table
    int count;
    int effectSlot;     // owning EffectSlot in g_effects
    int particleIndex;  // owning Particle in that slot
    int texture;        // TextureId
    BYTE zEnable;       // nonzero: tested against the z-buffer
    int blend;          // BlendMode
};

// Source and destination blend of `blend`; any other value leaves the device's blend as it is.
void SetBlendRenderStates(IDirect3DDevice2* device, int blend);

// Allocates the record's vertex copy: positions times `scale`, texture coordinates as they are.
bool BuildQuadVertices(QuadVisual& record, const D3DVERTEX* table, int count, float scale);
// Draws the record inside the Retained Mode render of `viewport`, with the frame's transformation
// already set on the device; false when the device cannot report what it drew.
bool RenderQuadVisual(QuadVisual& record, IDirect3DDevice2* device, IDirect3DRMViewport* viewport);
// The destroy callback of the particle's frame: frees the record's vertex copy.
void FreeQuadVertices(LPDIRECT3DRMOBJECT frame, LPVOID record);
