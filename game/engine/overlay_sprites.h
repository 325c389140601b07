#pragma once
// The overlay sprites: twenty screen-space textured quads drawn over the 3D frame (HUD gauges,
// counters, face icons, the practice-menu panels and the fade quad), a higher index on top.
#include "d3d/d3d.h"

struct OverlaySprite {
    D3DTLVERTEX corners[4];  // strip order: top-left, top-right, bottom-left, bottom-right
    IDirect3DMaterial2* material;
    int texture;   // TextureId
    BYTE visible;  // nonzero: drawn
    int blend;     // BlendMode
};

constexpr int kOverlaySpriteCount = 20;
constexpr int kFadeSprite = 19;
extern OverlaySprite g_overlaySprites[kOverlaySpriteCount];

// Creates the materials and lays the quads out for the display size; all start hidden.
void BuildSpriteQuads();
// Moves a sprite: top-left (x, y), the given width and height, in screen pixels.
void SetSpriteRect(int index, float x, float y, float width, float height);
// Draws every visible sprite in index order.
void DrawOverlaySprites();
