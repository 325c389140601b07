// One field call in room 1 of the generated data set with the player and three enemy models
// standing: the whole call (one step and one render), the logic step alone and the render alone,
// at 640 x 480 and 800 x 600 with bilinear filtering and the light-map layers on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "actors/actor.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_render.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/new_game.h"
#include "field/world_grid.h"
#include "host/test/test_host.h"
#include "raster/raster.h"

namespace {

constexpr const char* kEnemyModels[3] = {"obj/chr/zombie", "obj/chr/knight", "obj/chr/ogre"};
constexpr D3DVECTOR kEnemyPlaces[3] = {{-4, 0, 2}, {0, 0, 4}, {4, 0, 2}};

class Field {
public:
    Field(int screenMode) {
        testHost_ = &host::InstallTestHost();
        std::filesystem::current_path(TOLLAN_DATA_DIR);
        LoadOptions();
        static constexpr int kWidths[] = {320, 480, 640, 800};
        static constexpr int kHeights[] = {240, 360, 480, 600};
        g_screenMode = screenMode;
        g_screenWidth = kWidths[screenMode];
        g_screenHeight = kHeights[screenMode];
        g_textureType = 1;
        g_lightmapOn = 1;
        ok_ = InitGraphics(nullptr) && CreateScene() && CreateGameObjects();
        if (!ok_) return;
        StartNewGame();
        CreatePlayerCharacter();
        LoadSkillModels();
        g_currentCell = g_previousCell = 103;
        EnterRoom();
        for (int slot = 1; slot <= 3; ++slot)
            StandEnemy(slot);
        g_sceneIndex = kSceneField;
        g_gameSubState = kSubPlay;
        g_nextTickTime = timeGetTime();
    }
    ~Field() { ShutdownGraphics(); }

    bool Ok() const { return ok_; }
    host::TestHost& Host() { return *testHost_; }

private:
    void StandEnemy(int slot) {
        Actor& enemy = g_actors[slot];
        IDirect3DRMFrame2* frame = nullptr;
        g_d3drm->CreateFrame(g_actorParentFrame, &frame);
        enemy.frame = frame;
        g_d3drm->CreateAnimationSet(&enemy.animSet);
        enemy.animSet->Load(const_cast<char*>(kEnemyModels[slot - 1]), nullptr, 0, nullptr, nullptr,
                            enemy.frame);
        enemy.animSet->SetTime(1.0f);
        const D3DVECTOR& at = kEnemyPlaces[slot - 1];
        enemy.frame->SetPosition(g_sceneFrame, at.x, at.y, at.z);
        enemy.pos = enemy.prevPos = at;
        enemy.slot = slot;
        enemy.active = 1;
    }

    host::TestHost* testHost_;
    bool ok_ = false;
};

void BM_FieldCall(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    if (!field.Ok()) {
        state.SkipWithError("the field could not be set up");
        return;
    }
    for (auto _ : state) {
        field.Host().Advance(17);
        RunFieldScene();
    }
}

void BM_FieldStep(benchmark::State& state) {
    Field field(2);
    if (!field.Ok()) {
        state.SkipWithError("the field could not be set up");
        return;
    }
    for (auto _ : state) {
        UpdateFieldTick();
        g_sceneFrame->Move(1.0f);
    }
}

void BM_FieldRender(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    if (!field.Ok()) {
        state.SkipWithError("the field could not be set up");
        return;
    }
    for (auto _ : state)
        RenderFieldFrame();
}

BENCHMARK(BM_FieldCall)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldRender)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

// --threads=N draws with N raster threads (default 1: the one-core figures).
int main(int argc, char** argv) {
    int threads = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--threads=", 10) == 0) threads = std::atoi(argv[i] + 10);
    }
    raster::SetThreadCount(threads);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
