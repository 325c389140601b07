/*
 * Lays out a fixed table of screen-space quads and draws the visible ones in a single
 * immediate-mode pass. BuildSpriteQuads scales the table from the design screen to the display, so
 * the options must be loaded first, and it makes materials only when g_d3d exists. Afterwards the
 * shared g_overlaySprites array is the interface: the fade, for one, changes corners, colours and
 * the visible flag there, and DrawOverlaySprites reads whatever it finds.
 */
#include "engine/overlay_sprites.h"

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/quad_visuals.h"
#include "engine/resource_lists.h"
#include "engine/textures.h"

OverlaySprite g_overlaySprites[kOverlaySpriteCount];

namespace {

// A sprite on the 320 x 240 design screen: x and u run from the left-hand to the right-hand
// corners (a > b mirrors), y and v from the top to the bottom.
struct SpriteLayout {
    int texture;
    int blend;
    int x0, x1, y0, y1;
    float u0, u1, v0, v1;
};

// The row number is the sprite index, which also fixes the drawing order. Rows with x0 greater
// than x1 are the right-hand gauges, mirrored about x = 160: 42 to 158 on the left becomes 278 to
// 162 on the right. The last row, kFadeSprite, has no area until the fade sets its corners.
constexpr SpriteLayout kLayout[kOverlaySpriteCount] = {
    {kTexGaugePow, kBlendAdd, 42, 158, 17, 49, 0.078125f, 0.984375f, 0, 1},
    {kTexGaugePow, kBlendAdd, 278, 162, 17, 49, 0.078125f, 0.984375f, 0, 1},
    {kTexGaugePow2, kBlendAdd, 42, 158, 17, 49, 0.078125f, 0.984375f, 0, 1},
    {kTexGaugePow2, kBlendAdd, 278, 162, 17, 49, 0.078125f, 0.984375f, 0, 1},
    {kTexGaugeHp, kBlendAdd, 33, 141, 25, 29, 0.0078125f, 0.8515625f, 0, 1},
    {kTexGaugeHp, kBlendAdd, 287, 179, 25, 29, 0.0078125f, 0.8515625f, 0, 1},
    {kTexFigure, kBlendAdd, 220, 236, 58, 74, 0, 0.0625f, 0, 1},
    {kTexFigure, kBlendAdd, 232, 248, 58, 74, 0, 0.0625f, 0, 1},
    {kTexWord, kBlendAdd, 248, 280, 58, 74, 0, 0.3125f, 0, 1},
    {kTexFigure, kBlendAdd, 208, 224, 78, 94, 0, 0.0625f, 0, 1},
    {kTexFigure, kBlendAdd, 220, 236, 78, 94, 0, 0.0625f, 0, 1},
    {kTexFigure, kBlendAdd, 232, 248, 78, 94, 0, 0.0625f, 0, 1},
    {kTexWord, kBlendAdd, 248, 312, 78, 94, 0.3125f, 1, 0, 1},
    {kTexComplete, kBlendAdd, 214, 290, 180, 200, 0.02f, 0.98f, 0.02f, 0.98f},
    {kTexFaceicon, kBlendAlpha, 0, 32, 0, 32, 0.02f, 0.98f, 0.02f, 0.98f},
    {kTexFaceicon, kBlendAlpha, 288, 320, 0, 32, 0.02f, 0.98f, 0.02f, 0.98f},
    {kTexWindow, kBlendMultiply, 0, 16, 0, 16, 0.02f, 0.98f, 0.02f, 0.98f},
    {kTexRed, kBlendAdd, 0, 16, 0, 16, 0.02f, 0.98f, 0.02f, 0.98f},
    {kTexRed, kBlendAdd, 0, 16, 0, 16, 0.02f, 0.98f, 0.02f, 0.98f},
    {kTexShadow, kBlendMultiply, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Multiplies before dividing, in integers, so the result is cut to a whole pixel: x = 33 at width
// 480 gives 15840 / 320 = 49, not 49.5.
float ScaleX(int x) {
    return static_cast<float>(x * g_screenWidth / 320);
}
float ScaleY(int y) {
    return static_cast<float>(y * g_screenHeight / 240);
}

void SetCorner(D3DTLVERTEX& corner, float x, float y, float u, float v) {
    corner.sx = x;
    corner.sy = y;
    corner.sz = 0.9f;
    // The vertices are already in screen space, so Direct3D neither transforms nor lights them; an
    // equal rhw at all four corners means no perspective across the quad.
    corner.rhw = 1.0f;
    corner.color = 0xffffffff;
    corner.specular = 0;
    corner.tu = u;
    corner.tv = v;
}

void CreateSpriteMaterial(OverlaySprite& sprite) {
    // A sprite whose material cannot be made is still laid out; DrawOverlaySprites then uses
    // material handle 0 for it.
    if (!g_d3d || FAILED(g_d3d->CreateMaterial(&sprite.material, nullptr))) return;
    D3DMATERIAL material{};
    material.dwSize = sizeof(D3DMATERIAL);
    material.emissive = {1.0f, 1.0f, 1.0f, 0.0f};
    // The handle is the same for every sprite; the texture actually drawn is chosen by the render
    // state that DrawOverlaySprites sets for each one.
    material.hTexture = g_textures[kTexGaugePow].handle;
    sprite.material->SetMaterial(&material);
}

}  // namespace

void BuildSpriteQuads() {
    for (int i = 0; i < kOverlaySpriteCount; ++i) {
        OverlaySprite& sprite = g_overlaySprites[i];
        const SpriteLayout& l = kLayout[i];
        CreateSpriteMaterial(sprite);
        float left = ScaleX(l.x0), right = ScaleX(l.x1), top = ScaleY(l.y0), bottom = ScaleY(l.y1);
        SetCorner(sprite.corners[0], left, top, l.u0, l.v0);
        SetCorner(sprite.corners[1], right, top, l.u1, l.v0);
        SetCorner(sprite.corners[2], left, bottom, l.u0, l.v1);
        SetCorner(sprite.corners[3], right, bottom, l.u1, l.v1);
        sprite.texture = l.texture;
        sprite.blend = l.blend;
        sprite.visible = 0;
    }
}

// Changes positions only, so texture coordinates and colour stay. A positive width puts u0 on the
// left; a negative one mirrors as the table does, for example x = 278 with width -116 ends at 162.
// An index out of range is ignored.
void SetSpriteRect(int index, float x, float y, float width, float height) {
    if (index < 0 || index >= kOverlaySpriteCount) return;
    D3DTLVERTEX* c = g_overlaySprites[index].corners;
    c[0].sx = x;
    c[0].sy = y;
    c[1].sx = x + width;
    c[1].sy = y;
    c[2].sx = x;
    c[2].sy = y + height;
    c[3].sx = x + width;
    c[3].sy = y + height;
}

void DrawOverlaySprites() {
    IDirect3DDevice2* device = g_d3dDevice;
    if (!device) return;
    device->BeginScene();
    // With the depth test and depth writes off, index order alone decides what covers what, and
    // the quads always lie over the 3D frame.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, FALSE);
    // Mirrored quads wind the other way round and would vanish if back faces were culled.
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    for (OverlaySprite& sprite : g_overlaySprites) {
        if (!sprite.visible) continue;
        // An unknown blend value changes nothing, so such a sprite would be drawn with the blend
        // of the one before it.
        SetBlendRenderStates(device, sprite.blend);
        D3DMATERIALHANDLE material = 0;
        if (sprite.material) sprite.material->GetHandle(device, &material);
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, material);
        // Handle 0 means no texture; it is used for an index outside the texture slots.
        D3DTEXTUREHANDLE texture = 0;
        if (sprite.texture >= 0 && sprite.texture < kTextureSlotCount) {
            texture = g_textures[sprite.texture].handle;
        }
        device->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, texture);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_TLVERTEX, sprite.corners, 4, D3DDP_WAIT);
    }
    // These are fixed values, not the states found on entry. Code that draws later and needs
    // anything else must set it itself.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    device->EndScene();
}
