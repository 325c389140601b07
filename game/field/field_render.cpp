#include "field/field_render.h"

#include <iterator>

#include "actors/actor.h"
#include "effects/effect_pool.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_hud.h"
#include "field/field_scene.h"
#include "field/map_loading.h"
#include "field/ring_menu.h"
#include "field/room_pickups.h"
#include "run/run_state.h"
#include "scenes/practice_texts.h"
#include "scenes/ring_menu_texts.h"
#include "scenes/technique_banner.h"

namespace {

constexpr int kSpriteBanner = 13;

void TakeOut(IDirect3DRMFrame* frame, IDirect3DRMFrame* parent) {
    if (frame && parent) parent->DeleteChild(frame);
}
// The frame keeps its local matrix, so it moves with its new parent.
void PutIn(IDirect3DRMFrame* frame, IDirect3DRMFrame* parent) {
    if (frame && parent) parent->AddChild(frame);
}
void MoveFrame(IDirect3DRMFrame* frame, IDirect3DRMFrame* from, IDirect3DRMFrame* to) {
    if (!frame || !from || !to) return;
    TakeOut(frame, from);
    PutIn(frame, to);
}

// The first lightmap layer follows the player's blob shadow, the second hangs under the root.
// While the effect pool holds no shadow particle the first layer stays where it is.
void MoveLightmapLayers(IDirect3DRMFrame* fromM, IDirect3DRMFrame* fromA, IDirect3DRMFrame* toM,
                        IDirect3DRMFrame* toA) {
    const bool moveM = fromM && toM;
    const bool moveA = fromA && toA;
    if (moveM) TakeOut(g_lightmapFrameM, fromM);
    if (moveA) TakeOut(g_lightmapFrameA, fromA);
    if (moveM) PutIn(g_lightmapFrameM, toM);
    if (moveA) PutIn(g_lightmapFrameA, toA);
}

// Actors blinking after a hit are drawn from under the scene root.
bool DrawnFromRoot(const Actor& actor) {
    return actor.active && actor.invulnTimer > 0;
}

bool LightmapFollowsShadow() {
    return g_lightmapOn == 1;
}

// Only the magic ring is drawn from under the scene root.
bool RingHolderDrawnFromRoot() {
    return g_ringCategory != kRingSword && g_ringCategory != kRingItem;
}

// The magic pickup turns its face to the camera, seen from the player.
void FacePickupToCamera(int pickup) {
    IDirect3DRMFrame* player = g_actors[0].frame;
    if (!player || !g_cameraFrame || !g_pickupFrames[pickup]) return;
    D3DVECTOR camera{};
    g_cameraFrame->GetPosition(player, &camera);
    g_pickupFrames[pickup]->SetOrientation(player, -camera.x, 0.0f, -camera.z, 0.0f, 1.0f, 0.0f);
}

void DrawTechniqueBanner() {
    using DrawFunction = void (*)();
    constexpr DrawFunction kBanners[] = {DrawTechniqueNameChar0, DrawTechniqueNameChar1,
                                         DrawTechniqueNameChar2, DrawTechniqueNameChar3};
    if (g_playerCharacter >= 0 && g_playerCharacter < static_cast<int>(std::size(kBanners))) {
        kBanners[g_playerCharacter]();
    }
}

void ShowBannerWithoutEnemies() {
    g_overlaySprites[kSpriteBanner].visible = 1;
    for (int slot = 1; slot <= 3; ++slot) {
        if (g_actors[slot].active) g_overlaySprites[kSpriteBanner].visible = 0;
    }
}

// The gauge frame picture, its colour key transparent.
void BlitGaugePicture() {
    HudPicture& picture = g_hudPictures[1];
    if (!picture.surface) return;
    g_backSurface->Blt(&picture.destination, picture.surface, &picture.source,
                       DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
}

bool GraphicsReady() {
    return g_viewport && g_sceneFrame && g_rmDevice && g_backSurface && g_primarySurface;
}

}  // namespace

bool RenderFieldFrame() {
    if (g_sceneIndex != kSceneField || !GraphicsReady()) return true;
    AttachActorsForRender();
    g_viewport->Clear();
    g_backSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &g_fillBltFx);
    g_viewport->Render(g_sceneFrame);
    g_rmDevice->Update();
    UpdateHudGauges();
    UpdateChargeGauges();
    UpdateCounterHud();
    ShowBannerWithoutEnemies();
    BlitGaugePicture();
    DrawTechniqueBanner();
    if (g_gameSubState == kSubRingMenu) {
        DrawRingEntryDescription();
        DrawRingMenuCaption();
    }
    DrawOverlaySprites();
    if (g_practiceMode == 1 && g_gameSubState != kSubRingMenu) DrawPracticeMenuText();
    g_primarySurface->Blt(nullptr, g_backSurface, nullptr, DDBLT_ASYNC, nullptr);
    DetachActorsAfterRender();
    return true;
}

void AttachActorsForRender() {
    for (const Actor& actor : g_actors) {
        if (DrawnFromRoot(actor)) MoveFrame(actor.frame, g_actorParentFrame, g_sceneFrame);
    }
    if (LightmapFollowsShadow()) {
        MoveLightmapLayers(g_actorParentFrame, g_actorParentFrame, ParticleFrame(0, 0),
                           g_sceneFrame);
    }
    if (RingHolderDrawnFromRoot()) MoveFrame(g_ringHolderFrame, g_actorParentFrame, g_sceneFrame);
    for (int pickup = 0; pickup < 2; ++pickup) {
        if (g_pickupKind[pickup] != kPickupMagic) continue;
        if (g_pickupTaken[pickup] == 0) FacePickupToCamera(pickup);
        MoveFrame(g_pickupFrames[pickup], g_actorParentFrame, g_sceneFrame);
    }
}

void DetachActorsAfterRender() {
    for (const Actor& actor : g_actors) {
        if (DrawnFromRoot(actor)) MoveFrame(actor.frame, g_sceneFrame, g_actorParentFrame);
    }
    if (LightmapFollowsShadow()) {
        MoveLightmapLayers(ParticleFrame(0, 0), g_sceneFrame, g_actorParentFrame,
                           g_actorParentFrame);
    }
    if (RingHolderDrawnFromRoot()) MoveFrame(g_ringHolderFrame, g_sceneFrame, g_actorParentFrame);
    for (int pickup = 0; pickup < 2; ++pickup) {
        if (g_pickupKind[pickup] == kPickupMagic) {
            MoveFrame(g_pickupFrames[pickup], g_sceneFrame, g_actorParentFrame);
        }
    }
}
