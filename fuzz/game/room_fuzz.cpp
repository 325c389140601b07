// A room made of the input: the map loaded as entering a room loads it, with the actors' and the
// camera's collision layers both the input (their face sets built from it), then a few field
// steps of the player walking through it against its floors and walls, with an enemy beside it
// and the follow camera after it. A hostile room is the same failure as a missing one: never a
// crash. The visible layers are a small fixed mesh: how any model file loads is the model
// target's (rm_load), and parsing the input twice more each run would halve this target's runs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "actors/actor.h"
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "field/field_scene.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/player_movement.h"
#include "field/world_grid.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {

constexpr int kMap = 25;  // room 26
constexpr const char* const kShownLayers[] = {g_mapPaths[kMap], g_mapPathsV[kMap]};
constexpr const char* const kLayers[] = {g_mapPathsJ[kMap], g_mapPathsC[kMap]};
constexpr char kCompass[] = "obj/map/compass";
constexpr int kSteps = 8;

void RemoveFiles() {
    for (const char* path : kLayers)
        std::remove(path);
    for (const char* path : kShownLayers)
        std::remove(path);
    std::remove(kCompass);
    std::remove("dat/swd.dat");
}

// The devices, the scene root and the map frames once; the player and an enemy on frames.
void StartOnce() {
    fuzz::EnterScratchFolder("room", {"dat", "obj", "obj/map", "obj/map/06"}, RemoveFiles);
    const char compass[] =
        "xof 0302txt 0032\nMesh {\n3;\n0;0;0;,\n0;1;0;,\n1;0;0;;\n1;\n3;0,1,2;;\n}\n";
    for (const char* path : {kCompass, kShownLayers[0], kShownLayers[1]})
        fuzz::WriteInput(path, reinterpret_cast<const uint8_t*>(compass), sizeof compass - 1);
    host::InstallTestHost();
    g_screenWidth = 320;
    g_screenHeight = 240;
    g_lightmapOn = 0;
    if (!InitGraphics(nullptr) || !CreateScene() || !CreateMapFrames()) std::abort();
    for (int slot : {0, 1}) {
        IDirect3DRMFrame2* frame = nullptr;
        if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &frame))) std::abort();
        g_actors[slot].frame = frame;
    }
}

void PlaceActors() {
    for (int slot = 0; slot < 4; ++slot) {
        Actor& actor = g_actors[slot];
        IDirect3DRMFrame* frame = actor.frame;
        actor = Actor{};
        actor.frame = frame;
        actor.hp = actor.maxHp = 100;
        actor.slot = slot;
        actor.radius = 0.4f;
        actor.gravity = 2.5f;
        actor.speed = 0.3f;
        actor.active = frame ? 1 : 0;
    }
    g_actors[0].frame->SetPosition(g_sceneFrame, 0, 1, 0);
    g_actors[1].frame->SetPosition(g_sceneFrame, 0.5f, 1, -1);
    g_cameraBody = CameraBody{};
    g_cameraBody.followDistance = 6.0f;
    g_cameraBody.minHeight = 3.0f;
    g_currentCell = 25;
    g_gameSubState = kSubPlay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartOnce(), true);
    (void)started;
    for (const char* path : kLayers)
        fuzz::WriteInput(path, data, size);
    LoadMap(kMap);
    PlaceActors();
    Actor& player = g_actors[0];
    for (int step = 0; step < kSteps; ++step) {
        player.inputHistory[0] = player.input;
        player.input = step < kSteps / 2 ? kInputUp : kInputUp | kInputLeft;
        ControlPlayerMovement();
        SyncActorPositions();
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
    }
    // Whatever the walls, an enemy never leaves the room.
    const Actor& enemy = g_actors[1];
    if (std::fabs(enemy.pos.x) > 15.0f || std::fabs(enemy.pos.z) > 15.0f) std::abort();
    return 0;
}
