#include "scenes/door_scene.h"

#include "actors/actor.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/screen_fade.h"
#include "engine/sound_effects.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "scenes/event_scene.h"
#include "win32/win32.h"

const char g_doorAnimFiles[kDoorSceneCount][kDoorFileBytes] = {
    "obj/event/door_1",       "obj/event/door_2",         "obj/event/door_3",
    "obj/event/door_4",       "obj/event/door_5",         "obj/event/door_spead01",
    "obj/event/door_heart01", "obj/event/door_diamond01", "obj/event/door_crover01",
    "obj/event/door_6",       "obj/event/door_7",         "obj/event/door_8",
    "obj/event/door_9",       "obj/event/door_10",        "obj/event/door_11",
    "obj/event/door_12",      "obj/event/warp_anim00",    "obj/event/warp_anim01",
    "obj/event/warp_anim02",  "obj/event/warp_anim03",    "obj/event/warp_anim04",
    "obj/event/warp_anim05",  "obj/event/warp_anim06",
};

namespace {

constexpr int kFirstWarp = 16;
constexpr float kDoorSpeed = 0.08f;
constexpr float kDoorOpenTime = 4;
constexpr float kDoorEndTime = 8;
constexpr int kDoorFadeStep = 4;
constexpr int kCameraSettleSteps = 1000;

int g_doorPhase = 0;

void HideOverlaySprites() {
    for (OverlaySprite& sprite : g_overlaySprites)
        sprite.visible = 0;
}

// The field again, with the camera settled behind the player.
void ReturnToField() {
    g_cutAnimTime = 0;
    g_doorPhase = 0;
    EndCutScene();
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    if (g_actors[0].frame) g_cameraFrame->SetPosition(g_actors[0].frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < kCameraSettleSteps; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
    g_nextTickTime = timeGetTime();
}

}  // namespace

const char* DoorCameraFrame(int number) {
    if (number < 10) return "Frame2_camera";
    if (number < kFirstWarp) return "Frame2_door2";
    return "Frame1_camera";
}

bool StartDoorScene(int number) {
    if (number < 0 || number >= kDoorSceneCount) return false;
    g_cutIndex = number;
    g_sceneIndex = kSceneDoor;
    HideOverlaySprites();
    g_mapFrame->SetPosition(g_sceneFrame, 0, 0, 0);
    if (!BeginCutScene(g_doorAnimFiles[number], DoorCameraFrame(number))) {
        ReturnToFieldAfterFailedStart();
        return false;
    }
    return true;
}

bool RunDoorScene() {
    RunCutSceneSteps([] { UpdateDoorScene(); }, RenderDoorFrame);
    return true;
}

bool UpdateDoorScene() {
    if (g_sceneIndex != kSceneDoor) return true;
    PlaceViewOnCutCamera();
    UpdateDoorPhases();
    g_sceneFrame->Move(1.0f);
    return true;
}

bool UpdateDoorPhases() {
    switch (g_doorPhase) {
        case 0:
            if (StepScreenFade(0, kDoorFadeStep) == kFadeComplete) g_doorPhase = 1;
            break;
        case 1:
            PlayWave(g_cutIndex < kFirstWarp ? kWaveDoor : kWaveWarp);
            g_doorPhase = 2;
            break;
        case 2:
            g_cutAnimTime = g_cutAnimTime + kDoorSpeed;
            if (g_cutAnimTime > kDoorOpenTime) g_doorPhase = 3;
            break;
        case 3:
            g_cutAnimTime = g_cutAnimTime + kDoorSpeed;
            if (g_cutAnimTime > kDoorEndTime) g_cutAnimTime = kDoorEndTime;
            if (StepScreenFade(1, kDoorFadeStep) == kFadeComplete) ReturnToField();
            break;
        default:
            break;
    }
    return true;
}

bool RenderDoorFrame() {
    if (g_sceneIndex != kSceneDoor) return true;
    RenderCutSceneFrame(false, 0);
    return true;
}

void ResetDoorScene() {
    g_doorPhase = 0;
}
