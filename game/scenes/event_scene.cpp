/*
 * Plays the story events as Direct3D Retained Mode cut-scenes, with the room and the loaded
 * animation both placed 100 units below the scene's origin. StartEvent prepares the room, camera
 * and music and switches g_sceneIndex; RunEventScene then runs the event's script in fixed steps
 * and draws after them. The script drives g_cutAnimTime and g_eventLine, which the camera
 * placement and the renderer read. EndCutScene undoes what BeginCutScene loaded and puts the map
 * and the field camera back. CheckFieldEventTrigger picks the event from the room, its stage and
 * the difficulty.
 */
#include "scenes/event_scene.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "actors/actor.h"
#include "effects/effect_pool.h"
#include "engine/frame_rate_meter.h"
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "engine/release_object.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/screen_fade.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/map_loading.h"
#include "field/room_population.h"
#include "field/world_grid.h"
#include "scenes/event_lines.h"
#include "scenes/event_script.h"
#include "win32/win32.h"

IDirect3DRMFrame2* g_cutFrame = nullptr;
IDirect3DRMAnimationSet* g_cutAnimSet = nullptr;
// Changed by the script during a step and put into the animation set at the start of the next, so
// the picture trails the script by one step.
float g_cutAnimTime = 0;
int g_cutIndex = 0;
// Cleared before the script runs on each step, so a subtitle stays up only while the script keeps
// setting it.
int g_eventLine = 0;

const char g_eventFiles[kEventCount][kEventFileBytes] = {
    "obj/event/06/event6_01", "obj/event/06/event6_02", "obj/event/06/event6_03",
    "obj/event/06/event6_04", "obj/event/06/event6_05", "obj/event/06/event6_06",
    "obj/event/06/event6_07", "obj/event/06/event6_08", "obj/event/06/event6_09",
    "obj/event/06/event6_10", "obj/event/06/event6_11", "obj/event/06/event6_12",
    "obj/event/06/event6_13", "obj/event/06/event6_14", "obj/event/06/event6_15",
    "obj/event/06/event6_16", "obj/event/06/event6_17", "obj/event/06/event6_18",
    "obj/event/06/event6_19", "obj/event/06/event6_20", "obj/event/06/event6_21",
    "obj/event/06/event6_22", "obj/event/06/event6_23", "obj/event/06/event6_24",
    "obj/event/06/event6_25", "obj/event/06/event6_26", "obj/event/06/event6_27",
    "obj/event/06/event6_28", "obj/event/06/event6_29", "obj/event/06/event6_30",
};

// The frame looked up by name once the file of the same index is loaded; a null name makes the
// lookup fail.
const char* const g_eventCameraFrames[kEventCount] = {
    "Frame44_camera",             // 0
    "Frame2_camera",              // 1
    "Frame15_camera",             // 2
    "Frame0_camera",              // 3
    "Frame20_camera",             // 4
    "Frame20_camera",             // 5
    "Frame21_camera",             // 6
    "Frame21_camera",             // 7
    "Frame14_camera",             // 8
    "Frame14_camera",             // 9
    "Frame14_camera",             // 10
    "Frame14_camera",             // 11
    "Frame30_camera",             // 12
    "Frame33_camera_lwo_layer1",  // 13
    "Frame33_camera_lwo_layer1",  // 14
    "Frame2_camera",              // 15
    "Frame1_camera",              // 16
    "Frame32_camera",             // 17
    "Frame32_camera",             // 18
    "Frame2_camera",              // 19
    "Frame30_camera",             // 20
    "Frame55_camera_lwo_layer1",  // 21
    "Frame62_camera_lwo_layer1",  // 22
    "Frame73_camera_lwo_layer1",  // 23
    "Frame27_camera_lwo_layer1",  // 24
    "Frame35_camera_lwo_layer1",  // 25
    "Frame39_camera_lwo_layer1",  // 26
    "Frame0_camera",              // 27
    "Frame14_camera",             // 28
    nullptr,                      // 29
};

const EventScript g_eventScripts[kEventCount] = {
    RunEventScript00, RunEventScript01, RunEventScript02, RunEventScript03, RunEventScript04,
    RunEventScript05, RunEventScript06, RunEventScript07, RunEventScript08, RunEventScript09,
    RunEventScript10, RunEventScript11, RunEventScript12, RunEventScript13, RunEventScript14,
    RunEventScript15, RunEventScript16, RunEventScript17, RunEventScript18, RunEventScript19,
    RunEventScript20, RunEventScript21, RunEventScript22, RunEventScript23, RunEventScript24,
    RunEventScript25, RunEventScript26, RunEventScript27, RunEventScript28, RunEventScript29,
};

namespace {

constexpr int kMusicSlots = 35;
// Cannot be 0, which is a real music slot: StopAllMusic counts from there.
constexpr int kNoMusic = -1;
constexpr int kMusicRepeatsBoss = 60000;

struct EventMusic {
    int id;
    unsigned repeats;
};

// An event with kNoMusic starts in silence, because StartEvent has stopped the music slots before
// it looks here.
constexpr EventMusic kEventMusic[kEventCount] = {
    {kMusicEvent1, 0},                 // 0
    {kMusicEvent2, 0},                 // 1
    {kMusicBoss1, kMusicRepeatsBoss},  // 2
    {kNoMusic, 0},                     // 3
    {kMusicBoss1, kMusicRepeatsBoss},  // 4
    {kNoMusic, 0},                     // 5
    {kMusicBoss1, kMusicRepeatsBoss},  // 6
    {kNoMusic, 0},                     // 7
    {kMusicBoss1, kMusicRepeatsBoss},  // 8
    {kNoMusic, 0},                     // 9
    {kMusicBoss1, kMusicRepeatsBoss},  // 10
    {kNoMusic, 0},                     // 11
    {kMusicEvent2, 0},                 // 12
    {kMusicBoss1, kMusicRepeatsBoss},  // 13
    {kMusicBoss1, kMusicRepeatsBoss},  // 14
    {kMusicEvent3, 0},                 // 15
    {kMusicEvent4, 0},                 // 16
    {kMusicEvent5, 0},                 // 17
    {kMusicEvent6, 0},                 // 18
    {kMusicEvent2, 0},                 // 19
    {kMusicEvent7, 0},                 // 20
    {kMusicEvent8, 0},                 // 21
    {kMusicEvent9, 0},                 // 22
    {kMusicEvent10, 0},                // 23
    {kNoMusic, 0},                     // 24
    {kNoMusic, 0},                     // 25
    {kNoMusic, 0},                     // 26
    {kMusicEvent11, 0},                // 27
    {kMusicEvent13, 0},                // 28
    {kNoMusic, 0},                     // 29
};

// The events whose map overlay layer follows the room down to the cut-scene level.
bool MovesOverlay(int event) {
    return event == 15 || event == 16 || event == 17 || event == 18 || event == 28;
}

// Span player state: 0 plays while no span runs.
int g_spanPlays = 0;
int g_spanFrames = 0;

void StopAllMusic() {
    for (int id = 0; id < kMusicSlots; ++id)
        StopMusic(id);
}

// animTime and the animation set get the same time, so the actor's record and its visible pose
// agree.
void PutPlayerAtRest() {
    Actor& player = g_actors[0];
    player.action = kActIdle;
    player.animTime = 1.0f;
    if (player.animSet) player.animSet->SetTime(1.0f);
}

void HideOverlaySprites() {
    for (OverlaySprite& sprite : g_overlaySprites)
        sprite.visible = 0;
}

void PlaceAtMap(IDirect3DRMFrame* frame) {
    if (!frame) return;
    frame->SetPosition(g_mapFrame, 0, 0, 0);
    frame->SetOrientation(g_mapFrame, 0, 0, 1, 0, 1, 0);
}

void LowerRoomForEvent(int event) {
    // The map moves first: the other frames take their place from where it stands at the call.
    g_mapFrame->SetPosition(g_sceneFrame, 0, -100, 0);
    if (g_lightmapOn == 1) {
        PlaceAtMap(g_lightmapFrameM);
        PlaceAtMap(g_lightmapFrameA);
    }
    if (MovesOverlay(event) && g_overlayFrame) g_overlayFrame->SetPosition(g_mapFrame, 0, 0, 0);
}

// Takes the frame out of its parent before dropping the reference held here. A failed DeleteChild
// is reported, and the reference is still released.
void ReleaseCutFrame() {
    if (g_cutFrame && g_actorParentFrame && FAILED(g_actorParentFrame->DeleteChild(g_cutFrame)))
        MessageBoxA(nullptr, "DeleteChild失敗", "", MB_TOPMOST);
    ReleaseObject(g_cutFrame);
}

void ReleaseCutScene() {
    ReleaseObject(g_cutAnimSet);
    ReleaseCutFrame();
}

// The named frame of the loaded cut-scene, or null.
IDirect3DRMFrame2* FindCameraFrame(const char* name) {
    if (!name) return nullptr;
    LPDIRECT3DRMOBJECT object = nullptr;
    if (FAILED(g_d3drm->GetNamedObject(name, &object)) || !object) return nullptr;
    IDirect3DRMFrame2* frame = nullptr;
    // QueryInterface adds its own reference, so the one from GetNamedObject is released whatever
    // the result, and the caller owns the returned frame.
    const HRESULT result =
        object->QueryInterface(IID_IDirect3DRMFrame2, reinterpret_cast<void**>(&frame));
    object->Release();
    return SUCCEEDED(result) ? frame : nullptr;
}

// The plain anchor under the scene root gives way to the cut-scene's camera frame; it is taken
// out of the scene and released rather than left behind.
void ReplaceCameraAnchor(IDirect3DRMFrame2* camera) {
    if (g_cameraAnchorFrame && g_cameraAnchorFrame != camera) {
        g_sceneFrame->DeleteChild(g_cameraAnchorFrame);
        g_cameraAnchorFrame->Release();
    }
    // Takes over the reference FindCameraFrame returned; EndCutScene releases it.
    g_cameraAnchorFrame = camera;
}

// Can fail with the frame or the animation set already created; BeginCutScene then releases both,
// so the early returns here clean up nothing.
bool LoadCutScene(const char* file) {
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_cutFrame))) return false;
    if (FAILED(g_d3drm->CreateAnimationSet(&g_cutAnimSet))) return false;
    if (FAILED(
            g_cutAnimSet->Load(const_cast<char*>(file), nullptr, 0, nullptr, nullptr, g_cutFrame)))
        return false;
    // The same -100 as the map in LowerRoomForEvent, so the animated models stand in the lowered
    // room.
    if (FAILED(g_cutFrame->SetPosition(g_sceneFrame, 0, -100, 0))) return false;
    return SUCCEEDED(g_cutFrame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0));
}

void ShowStartFailure(const char* file) {
    char text[128];
    // A longer message is cut at 127 bytes and still ends in a NUL.
    std::snprintf(text, sizeof text, "%s の読み込みに失敗しました。", file);
    MessageBoxA(nullptr, text, "", MB_TOPMOST);
}

void FillBlack(int left, int top, int right, int bottom) {
    RECT rect = {left, top, right, bottom};
    g_backSurface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &g_fillBltFx);
}

// DeleteChild drops the old parent's reference, so between the two calls the frame lives on the
// reference the caller holds. If one of the three is null, nothing is moved.
void MoveFrame(IDirect3DRMFrame* frame, IDirect3DRMFrame* from, IDirect3DRMFrame* to) {
    if (!frame || !from || !to) return;
    from->DeleteChild(frame);
    to->AddChild(frame);
}

bool GraphicsReady() {
    return g_viewport && g_sceneFrame && g_rmDevice && g_backSurface && g_primarySurface;
}

}  // namespace

// The anchor is a frame of the animation, so the time has to be set before the camera is placed on
// it. The camera stands 0.25 along the anchor's z axis and looks the same way.
void PlaceViewOnCutCamera() {
    g_viewport->SetField(0.5f);
    if (g_cutAnimSet) g_cutAnimSet->SetTime(g_cutAnimTime);
    g_cameraFrame->SetPosition(g_cameraAnchorFrame, 0, 0, 0.25f);
    g_cameraFrame->SetOrientation(g_cameraAnchorFrame, 0, 0, 1, 0, 1, 0);
}

// Catches up on whole steps and leaves the rest for the next call: with a lag of 2.5 steps, `step`
// runs twice and half a step stays due. Nothing is drawn when less than one step is due, and
// several steps still give one picture.
void RunCutSceneSteps(void (*step)(), bool (*render)()) {
    if (!g_sceneFrame) return;
    // A next tick in the future is pulled back to now; otherwise the absolute value below would
    // count the time still to wait as lag.
    if (static_cast<double>(timeGetTime()) < g_nextTickTime) g_nextTickTime = timeGetTime();
    g_tickLag = std::fabs(static_cast<double>(timeGetTime()) - g_nextTickTime);
    if (g_tickLag < kFieldStepMs) return;
    do {
        g_tickLag -= kFieldStepMs;
        step();
        g_nextTickTime += kFieldStepMs;
    } while (g_tickLag >= kFieldStepMs);
    render();
    UpdateFrameRateMeter();
}

// Also clears a span cut off halfway: a leftover g_spanPlays would make the next span miss its
// jump to `from`.
void ResetEventScene() {
    g_spanPlays = 0;
    g_spanFrames = 0;
    g_cutAnimTime = 0;
    g_cutIndex = 0;
    g_eventLine = 0;
    ResetEventScripts();
}

bool RunEventScene() {
    RunCutSceneSteps(
        [] {
            PollInput();
            UpdateEventScene(g_cutIndex);
            // Advances the velocities and rotations set on the frames by one unit per step, so
            // they keep to the step rate and not to the drawing rate.
            g_sceneFrame->Move(1.0f);
        },
        RenderEventFrame);
    return true;
}

bool UpdateEventScene(int event) {
    // A script can leave the event in the middle of a catch-up, so the steps left in the same loop
    // must not touch the camera or the script.
    if (g_sceneIndex != kSceneEvent) return true;
    PlaceViewOnCutCamera();
    g_eventLine = 0;
    if (event >= 0 && event < kEventCount) g_eventScripts[event]();
    UpdateEffects();
    return true;
}

// One step of a span; true while it runs. The animation plays up to loops + 1 times and then holds
// its last pose until the subtitle's time is over. With frames = 60 the line shows on steps 21 to
// 79, and the span ends on step 101 at the earliest.
bool PlayEventSpan(float from, float to, float speed, int frames, int line, int loops) {
    g_cutAnimTime = g_cutAnimTime + speed;
    g_spanFrames += 1;
    // The first step drops the advance made above and begins exactly at `from`.
    if (g_spanPlays == 0) {
        g_spanPlays = 1;
        g_cutAnimTime = from;
    }
    if (g_cutAnimTime > to) {
        if (g_spanPlays - 1 < loops) {
            g_spanPlays += 1;
            g_cutAnimTime = from;
        } else {
            g_cutAnimTime = to;
        }
    }
    if (g_spanFrames > 20 && g_spanFrames < frames + 20) g_eventLine = line;
    // The exact comparison works because the clamp above assigns `to` itself to the time.
    if (g_spanFrames > frames + 40 && g_cutAnimTime == to) {
        g_spanPlays = 0;
        g_spanFrames = 0;
        return false;
    }
    return true;
}

// Releases an earlier cut-scene before loading. The camera anchor is replaced only after the load
// and the lookup have succeeded, so a failure leaves the previous anchor in place.
bool BeginCutScene(const char* file, const char* cameraFrame) {
    if (g_cutFrame || g_cutAnimSet) ReleaseCutScene();
    IDirect3DRMFrame2* camera = LoadCutScene(file) ? FindCameraFrame(cameraFrame) : nullptr;
    if (!camera) {
        ReleaseCutScene();
        ShowStartFailure(file);
        return false;
    }
    ReplaceCameraAnchor(camera);
    g_cameraFrame->SetPosition(g_cameraAnchorFrame, 0, 0, 0);
    g_cameraFrame->SetOrientation(g_cameraAnchorFrame, 0, 0, 1, 0, 1, 0);
    return true;
}

void ReturnToFieldAfterFailedStart() {
    if (g_mapFrame) g_mapFrame->SetPosition(g_sceneFrame, 0, 0, 0);
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    // Restarts the clock, so the time spent loading and in the message box is not caught up as a
    // burst of steps.
    g_nextTickTime = timeGetTime();
}

bool StartEvent(int event) {
    // Refuses the last slot, event 29, as well: it has no camera frame.
    if (event < 0 || event >= kEventCount - 1) return false;
    PutPlayerAtRest();
    g_sceneIndex = kSceneEvent;
    HideOverlaySprites();
    LowerRoomForEvent(event);
    if (!BeginCutScene(g_eventFiles[event], g_eventCameraFrames[event])) {
        ReturnToFieldAfterFailedStart();
        return false;
    }
    g_cutIndex = event;
    // Comes after the load, so a failed start leaves the field's music playing.
    StopAllMusic();
    if (kEventMusic[event].id != kNoMusic)
        PlayMusic(kEventMusic[event].id, kEventMusic[event].repeats);
    // Mode 1 fades to black, as in RunFadeOut, here by 256 levels in a single call; a fade-in
    // phase brings the picture back.
    StepScreenFade(1, 256);
    return true;
}

// Gives up the cut-scene's camera and puts a plain frame under the scene root in its place.
// Without a player frame it stops once the map is back at height 0, and the camera keeps its
// position.
void EndCutScene() {
    ReleaseObject(g_cameraAnchorFrame);
    g_d3drm->CreateFrame(g_sceneFrame, &g_cameraAnchorFrame);
    ReleaseCutScene();
    g_mapFrame->SetPosition(g_sceneFrame, 0, 0, 0);
    IDirect3DRMFrame* player = g_actors[0].frame;
    if (!player || !g_cameraAnchorFrame) return;
    g_cameraFrame->SetPosition(player, 0, 2, 10);
    g_cameraAnchorFrame->SetPosition(player, 0, 2, 0);
    // Camera and anchor are both 2 above the player, which gives a level view; the constraint
    // keeps the camera from rolling.
    g_cameraFrame->LookAt(g_cameraAnchorFrame, g_sceneFrame, D3DRMCONSTRAIN_Z);
}

void RenderCutSceneFrame(bool withLine, int line) {
    if (!GraphicsReady()) return;
    const bool lightmap = g_lightmapOn == 1;
    // Fetched once, so the moves before and after drawing use the same frame. If it is null, both
    // moves of g_lightmapFrameM are skipped and that frame stays under the map.
    IDirect3DRMFrame* particle = ParticleFrame(0, 0);
    if (lightmap) {
        MoveFrame(g_lightmapFrameM, g_mapFrame, particle);
        MoveFrame(g_lightmapFrameA, g_mapFrame, g_sceneFrame);
    }
    g_viewport->Clear();
    g_backSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &g_fillBltFx);
    g_viewport->Render(g_sceneFrame);
    g_rmDevice->Update();
    const int w = g_screenWidth;
    const int h = g_screenHeight;
    // The bars go over the finished 3D picture and under the sprites and the subtitle. At a height
    // of 480 they cover rows 0 to 39 and 440 to 479; multiplying before dividing keeps 5 / 60 from
    // becoming 0.
    FillBlack(0, 0, w, 5 * h / 60);
    FillBlack(0, 55 * h / 60, w, h);
    DrawOverlaySprites();
    if (withLine) DrawEventLine(line);
    g_primarySurface->Blt(nullptr, g_backSurface, nullptr, DDBLT_ASYNC, nullptr);
    // Mirrors the moves above, because the next draw takes both frames from under the map again.
    if (lightmap) {
        MoveFrame(g_lightmapFrameM, particle, g_mapFrame);
        MoveFrame(g_lightmapFrameA, g_sceneFrame, g_mapFrame);
    }
}

bool RenderEventFrame() {
    // The steps run just before may have ended the event; then no further cut-scene picture is
    // drawn.
    if (g_sceneIndex != kSceneEvent) return true;
    RenderCutSceneFrame(true, g_eventLine);
    return true;
}

namespace {

struct EventTrigger {
    int room;
    int stage;
    int minDifficulty;
    int maxDifficulty;
    int event;
};

// The first matching row starts its event; each event raises the stage, so each fires once.
constexpr int kAnyLow = INT_MIN;
// Both limits are inclusive, so INT_MIN to INT_MAX accepts every difficulty.
constexpr int kAnyHigh = INT_MAX;

// Room 78 branches by difficulty. At stage 2, difficulty 0 starts event 24 and 1 or more starts
// 22; at stage 3, 0 and 1 start 25 and 2 starts 23.
constexpr EventTrigger kEventTriggers[] = {
    {12, 1, kAnyLow, kAnyHigh, 3},
    {47, 1, kAnyLow, kAnyHigh, 5},
    {36, 1, kAnyLow, kAnyHigh, 7},
    {45, 1, kAnyLow, kAnyHigh, 9},
    {8, 1, kAnyLow, kAnyHigh, 11},
    {51, 1, kAnyLow, kAnyHigh, 14},
    {52, 1, kAnyLow, kAnyHigh, 16},
    {50, 1, kAnyLow, kAnyHigh, 18},
    {78, 1, kAnyLow, kAnyHigh, 21},
    {78, 2, 1, kAnyHigh, 22},
    {78, 2, 0, 0, 24},
    {78, 3, 2, 2, 23},
    {78, 3, 0, 1, 25},
    {78, 4, kAnyLow, kAnyHigh, 26},
};

// Slot 0 is the player, so the search starts at 1. An active actor with no hp left counts as dead
// even though it still holds its slot.
bool AnyEnemyAlive() {
    for (int slot = 1; slot <= 3; ++slot)
        if (g_actors[slot].active && g_actors[slot].hp > 0) return true;
    return false;
}

}  // namespace

void CheckFieldEventTrigger() {
    if (g_sceneIndex != kSceneField || AnyEnemyAlive()) return;
    const int room = RoomOfCell(g_currentCell);
    // The room number indexes g_roomRecords next, so one outside the table has to stop here.
    if (room < 0 || room >= kRoomCount) return;
    const int stage = g_roomRecords[room].eventDone;
    for (const EventTrigger& trigger : kEventTriggers) {
        if (trigger.room != room || trigger.stage != stage) continue;
        if (g_difficulty < trigger.minDifficulty || g_difficulty > trigger.maxDifficulty) continue;
        ClearRoomActors();
        StartEvent(trigger.event);
        return;
    }
}
