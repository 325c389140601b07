#include "field/field_hud.h"

#include <algorithm>
#include <iterator>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/hit_resolution.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "run/run_state.h"
#include "scenes/enemy_name.h"

int g_enemyGaugeTimer = 0;
int g_enemyGaugeSlot = 0;
int g_enemyGaugeLastHp[3] = {};
int g_counterHudHold = 0;
int g_counterHudZoom = 0;
int g_counterHudLastHits = 0;

namespace {

// Sprites of the HUD (the layout of each is set when the sprite quads are built).
constexpr int kSpriteGaugeLeft = 0;
constexpr int kSpriteGaugeRight = 1;
constexpr int kSpriteFlashLeft = 2;
constexpr int kSpriteFlashRight = 3;
constexpr int kSpriteHpPlayer = 4;
constexpr int kSpriteHpEnemy = 5;
constexpr int kSpriteHitsTens = 6;
constexpr int kSpriteHitsOnes = 7;
constexpr int kSpriteDamageHundreds = 9;
constexpr int kSpriteDamageTens = 10;
constexpr int kSpriteDamageOnes = 11;
constexpr int kSpriteCounterLast = 12;
constexpr int kSpriteFacePlayer = 14;
constexpr int kSpriteFaceEnemy = 15;

// Corner indices of a sprite's strip: the left-hand pair and the right-hand pair (for the
// mirrored sprites the left-hand pair lies at the larger x).
constexpr int kTopLeft = 0;
constexpr int kTopRight = 1;
constexpr int kBottomLeft = 2;
constexpr int kBottomRight = 3;

constexpr int kHpBarWidth = 108;
constexpr int kEnemyGaugeFrames = 120;
constexpr int kCounterHoldFrames = 40;
constexpr int kCounterZoomStart = 10;
constexpr float kBlankDigitU = 0.01f;

// Design-screen positions written to corners: the integer product first, then the scale.
float DesignX(int a) {
    return static_cast<float>(a * g_screenWidth) * 0.003125f;
}
float DesignY(int b) {
    return static_cast<float>(b * g_screenHeight) * 0.004166667f;
}
// A texture u of k / 128.
float TexelU(int k) {
    return static_cast<float>(k) * 0.0078125f;
}

// The four corners, as an array so that they can be walked.
auto& CornersOf(int sprite) {
    return g_overlaySprites[sprite].corners;
}

void SetLeftX(int sprite, float x) {
    CornersOf(sprite)[kTopLeft].sx = x;
    CornersOf(sprite)[kBottomLeft].sx = x;
}
void SetRightX(int sprite, float x) {
    CornersOf(sprite)[kTopRight].sx = x;
    CornersOf(sprite)[kBottomRight].sx = x;
}
void SetTopY(int sprite, float y) {
    CornersOf(sprite)[kTopLeft].sy = y;
    CornersOf(sprite)[kTopRight].sy = y;
}
void SetBottomY(int sprite, float y) {
    CornersOf(sprite)[kBottomLeft].sy = y;
    CornersOf(sprite)[kBottomRight].sy = y;
}
void SetLeftU(int sprite, float u) {
    CornersOf(sprite)[kTopLeft].tu = u;
    CornersOf(sprite)[kBottomLeft].tu = u;
}
void SetRightU(int sprite, float u) {
    CornersOf(sprite)[kTopRight].tu = u;
    CornersOf(sprite)[kBottomRight].tu = u;
}
void SetTopBottomV(int sprite, float top, float bottom) {
    CornersOf(sprite)[kTopLeft].tv = top;
    CornersOf(sprite)[kTopRight].tv = top;
    CornersOf(sprite)[kBottomLeft].tv = bottom;
    CornersOf(sprite)[kBottomRight].tv = bottom;
}

// The width in design units of a hit-point bar; an actor without maximum hit points shows an
// empty bar rather than dividing by zero, and the bar never leaves its box.
int HpBarWidth(const Actor& actor) {
    if (actor.maxHp <= 0) return 0;
    return std::clamp(actor.hp * kHpBarWidth / actor.maxHp, 0, kHpBarWidth);
}

// ---- Face icons, hit points and the enemy gauge ----

void ShowPlayerFace() {
    g_overlaySprites[kSpriteFacePlayer].visible = 1;
    const int c = g_playerCharacter;
    if (c >= 0 && c <= 3) {
        SetLeftU(kSpriteFacePlayer, static_cast<float>(c) / 4);
        SetRightU(kSpriteFacePlayer, static_cast<float>(c + 1) / 4);
    }
    SetTopBottomV(kSpriteFacePlayer, 0.0f, 0.25f);
}

void ShowPlayerHp() {
    g_overlaySprites[kSpriteHpPlayer].visible = 1;
    const int w = HpBarWidth(g_actors[0]);
    SetRightX(kSpriteHpPlayer, DesignX(33 + w));
    SetRightU(kSpriteHpPlayer, TexelU(w + 1));
}

// The rows of the face pictures by kind / 4: the playable characters hold row 0, so the enemy
// faces start on row 1 and the fourth group wraps to row 0.
constexpr float kEnemyFaceRowTop[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f};

void ShowEnemyFace(int kind) {
    OverlaySprite& face = g_overlaySprites[kSpriteFaceEnemy];
    face.visible = 1;
    face.texture = kind >= 12 ? kTexFaceicon2 : kTexFaceicon;
    const int column = kind % 4;
    SetLeftU(kSpriteFaceEnemy, static_cast<float>(column) / 4);
    SetRightU(kSpriteFaceEnemy, static_cast<float>(column + 1) / 4);
    const int row = kind / 4;
    if (row >= 0 && row < static_cast<int>(std::size(kEnemyFaceRowTop))) {
        SetTopBottomV(kSpriteFaceEnemy, kEnemyFaceRowTop[row], kEnemyFaceRowTop[row] + 0.25f);
    }
}

void ShowEnemyHp(const Actor& enemy) {
    g_overlaySprites[kSpriteHpEnemy].visible = 1;
    const int w = HpBarWidth(enemy);
    SetRightX(kSpriteHpEnemy, DesignX(287 - w));
    SetRightU(kSpriteHpEnemy, TexelU(w + 1));
}

// The first enemy slot whose hit points changed to below their maximum since they were last
// seen, or 0. Every changed slot up to the chosen one is remembered; in practice mode every
// change is remembered and none is chosen.
int ChooseHurtEnemy() {
    for (int slot = 1; slot <= 3; ++slot) {
        const Actor& enemy = g_actors[slot];
        int& lastHp = g_enemyGaugeLastHp[slot - 1];
        if (!enemy.active || enemy.hp == lastHp) continue;
        lastHp = enemy.hp;
        if (g_practiceMode == 1 || enemy.hp == enemy.maxHp) continue;
        return slot;
    }
    return 0;
}

// ---- Charge gauges ----

struct GaugeEnd {
    int leftX, rightX, u;  // design units and texels of the outer end
};

// The outer end by hold count: one segment per attack level, full from 60 on.
GaugeEnd GaugeOuterEnd(int n) {
    if (n <= 20) return {158 - n * 24 / 20, 162 + n * 24 / 20, 126 - n * 24 / 20};
    if (n <= 40) {
        return {134 + (20 - n) * 39 / 20, 186 + (n - 20) * 39 / 20, 102 + (20 - n) * 39 / 20};
    }
    if (n <= 60) {
        return {95 + (40 - n) * 53 / 20, 225 + (n - 40) * 53 / 20, 63 + (40 - n) * 53 / 20};
    }
    return {42, 278, 10};
}

struct FlashLevel {
    int start;       // hold count where the level begins
    float outerU;    // u of the left-hand corners
    int leftBase;    // outer x of the left flash: n + leftBase
    int rightBase;   // outer x of the right flash: rightBase - n
    int topBase;     // top y: 2n - topBase
    int bottomBase;  // bottom y: bottomBase - 2n
};

constexpr FlashLevel kFlashLevels[] = {
    {20, 0.796875f, 94, 226, 63, 129},
    {40, 0.4921875f, 35, 285, 103, 169},
    {60, 0.078125f, -38, 358, 143, 209},
};

void HideFlash(int sprite) {
    for (D3DTLVERTEX& corner : CornersOf(sprite)) {
        corner.sx = -1.0f;
        corner.sy = -1.0f;
        corner.color = 0;
    }
}

void ShowFlash(int sprite, bool leftGauge, int n, const FlashLevel& level) {
    const int grey = std::min(255, (n - level.start) * 256 / 20);
    const DWORD color = static_cast<DWORD>(grey) * 0x01010101u;
    for (D3DTLVERTEX& corner : CornersOf(sprite))
        corner.color = color;
    SetLeftU(sprite, level.outerU);
    SetLeftX(sprite, DesignX(leftGauge ? n + level.leftBase : level.rightBase - n));
    SetRightX(sprite, DesignX(leftGauge ? 158 : 162));
    SetTopY(sprite, DesignY(2 * n - level.topBase));
    SetBottomY(sprite, DesignY(level.bottomBase - 2 * n));
}

void DrawChargeGauge(int gaugeSprite, int flashSprite, bool leftGauge, int holdCount) {
    const int n = std::clamp(holdCount, 0, 99);
    const GaugeEnd end = GaugeOuterEnd(n);
    SetLeftX(gaugeSprite, DesignX(leftGauge ? end.leftX : end.rightX));
    SetLeftU(gaugeSprite, TexelU(end.u));
    for (const FlashLevel& level : kFlashLevels) {
        if (n > level.start && n <= level.start + 20) ShowFlash(flashSprite, leftGauge, n, level);
    }
}

// ---- Combo counters ----

void SetCounterVisible(BYTE visible) {
    for (int sprite = kSpriteHitsTens; sprite <= kSpriteCounterLast; ++sprite)
        g_overlaySprites[sprite].visible = visible;
}

void PlaceDigit(int sprite, int x0, int x1, int y0, int y1, int e) {
    SetLeftX(sprite, DesignX(x0 - e));
    SetRightX(sprite, DesignX(x1 + e));
    SetTopY(sprite, DesignY(y0 - e));
    SetBottomY(sprite, DesignY(y1 + e));
}

void PlaceCounterDigits(int e) {
    PlaceDigit(kSpriteHitsTens, 220, 236, 58, 74, e);
    PlaceDigit(kSpriteHitsOnes, 232, 248, 58, 74, e);
    PlaceDigit(kSpriteDamageHundreds, 208, 224, 78, 94, e);
    PlaceDigit(kSpriteDamageTens, 220, 236, 78, 94, e);
    PlaceDigit(kSpriteDamageOnes, 232, 248, 78, 94, e);
}

// "pic/figure" holds the digits 0-9 side by side; a blank digit samples its empty margin.
void ShowDigit(int sprite, int value, bool blank) {
    if (blank) {
        for (D3DTLVERTEX& corner : CornersOf(sprite))
            corner.tu = kBlankDigitU;
        return;
    }
    const float u = static_cast<float>(value % 10) * 0.1f;
    SetLeftU(sprite, u);
    SetRightU(sprite, u + 0.1f);
}

void ShowCounterDigits() {
    SetCounterVisible(1);
    ShowDigit(kSpriteHitsOnes, g_comboHits, false);
    ShowDigit(kSpriteHitsTens, g_comboHits / 10, g_comboHits < 10);
    ShowDigit(kSpriteDamageOnes, g_comboDamage, false);
    ShowDigit(kSpriteDamageTens, g_comboDamage / 10, g_comboDamage < 10);
    ShowDigit(kSpriteDamageHundreds, g_comboDamage / 100, g_comboDamage < 100);
}

}  // namespace

void UpdateHudGauges() {
    ShowPlayerFace();
    ShowPlayerHp();
    if (g_enemyGaugeTimer > 0) {
        --g_enemyGaugeTimer;
        DrawEnemyName(g_enemyGaugeSlot);
    } else {
        g_overlaySprites[kSpriteFaceEnemy].visible = 0;
        g_overlaySprites[kSpriteHpEnemy].visible = 0;
    }
    const int slot = ChooseHurtEnemy();
    if (slot == 0) return;
    g_enemyGaugeSlot = slot;
    g_enemyGaugeTimer = kEnemyGaugeFrames;
    ShowEnemyFace(g_actors[slot].kind);
    ShowEnemyHp(g_actors[slot]);
}

void UpdateChargeGauges() {
    for (int sprite = kSpriteGaugeLeft; sprite <= kSpriteFlashRight; ++sprite)
        g_overlaySprites[sprite].visible = 1;
    HideFlash(kSpriteFlashLeft);
    HideFlash(kSpriteFlashRight);
    DrawChargeGauge(kSpriteGaugeLeft, kSpriteFlashLeft, true, g_holdCounterZ);
    DrawChargeGauge(kSpriteGaugeRight, kSpriteFlashRight, false, g_holdCounterX);
}

void UpdateCounterHud() {
    if (g_comboHudTimer == 100) {
        g_comboHudTimer = 0;
        g_counterHudHold = 0;
        g_counterHudZoom = 0;
        g_counterHudLastHits = 0;
        SetCounterVisible(0);
        return;
    }
    if (g_counterHudLastHits != g_comboHits || g_comboHudTimer == 1) {
        g_comboHudTimer = 0;
        g_counterHudHold = kCounterHoldFrames;
        g_counterHudZoom = kCounterZoomStart;
    }
    if (--g_counterHudHold < 0) {
        SetCounterVisible(0);
        g_counterHudHold = 0;
    }
    g_counterHudZoom = std::max(0, g_counterHudZoom - 1);
    PlaceCounterDigits(g_counterHudZoom);
    if (g_counterHudHold > 0) ShowCounterDigits();
    g_counterHudLastHits = g_comboHits;
}
