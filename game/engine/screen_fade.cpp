/*
 * Fades the screen by changing the colour of one full-screen quad. The caller repeats
 * StepScreenFade with the same direction until it returns kFadeComplete; the first call of a fade
 * starts it, and progress is kept in the two globals between calls.
 */
#include "engine/screen_fade.h"

#include "engine/options.h"
#include "engine/overlay_sprites.h"

int g_fadeActive = 0;
int g_fadeLevel = 0;

namespace {

void SetFadeCorners(float width, float height) {
    D3DTLVERTEX* c = g_overlaySprites[kFadeSprite].corners;
    const float xs[4] = {0, width, 0, width};
    const float ys[4] = {0, 0, height, height};
    for (int i = 0; i < 4; ++i) {
        c[i].sx = xs[i];
        c[i].sy = ys[i];
    }
}

void StartFade(int direction) {
    g_overlaySprites[kFadeSprite].visible = 1;
    if (direction == 0) g_fadeLevel = 0;
    if (direction == 1) g_fadeLevel = 255;
    SetFadeCorners(static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight));
    g_fadeActive = 1;
}

}  // namespace

int StepScreenFade(int direction, int step) {
    if (!g_fadeActive) StartFade(direction);
    if (direction == 0) {
        // The end is tested before stepping, so full brightness lasts one call before completion:
        // step 100 gives 100, 200, 255, then kFadeComplete. The quad then shrinks to nothing,
        // whereas a finished fade-out keeps covering the screen.
        if (g_fadeLevel >= 255) {
            g_fadeActive = 0;
            SetFadeCorners(0, 0);
            return kFadeComplete;
        }
        g_fadeLevel = g_fadeLevel + step > 255 ? 255 : g_fadeLevel + step;
    } else {
        if (g_fadeLevel <= 0) {
            g_fadeActive = 0;
            return kFadeComplete;
        }
        g_fadeLevel = g_fadeLevel - step < 0 ? 0 : g_fadeLevel - step;
    }
    // Copies the level into all four colour bytes: 128 becomes 0x80808080.
    const DWORD color = static_cast<DWORD>(g_fadeLevel) * 0x01010101u;
    for (D3DTLVERTEX& corner : g_overlaySprites[kFadeSprite].corners)
        corner.color = color;
    return g_fadeLevel == 128 ? kFadeMidpoint : 0;
}
