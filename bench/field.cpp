// The field on the generated data set, at 640 x 480 and 800 x 600 with bilinear filtering and the
// light-map layers on: one field call in room 1 with the player and three enemy models standing
// (the whole call, the logic step alone and the render alone), and the worst scenes of the game,
// each timed per call with its slowest call reported: three enemies among 100 live effects, the
// last boss room with the final form of the last boss, a story event with its letterbox and
// subtitles, and the open ring menu. Every scene reports the resident memory once it is set up
// and the process's peak after it has run.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "actors/actor.h"
#include "effect_load.h"
#include "effects/effect_pool.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_render.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/ring_menu.h"
#include "field/room_entry.h"
#include "field/world_grid.h"
#include "host/test/test_host.h"
#include "process_memory.h"
#include "raster_flags.h"
#include "scenes/event_scene.h"
#include "scenes/new_game.h"

namespace {

constexpr const char* kEnemyModels[3] = {"obj/chr/zombie", "obj/chr/knight", "obj/chr/ogre"};
constexpr D3DVECTOR kEnemyPlaces[3] = {{-4, 0, 2}, {0, 0, 4}, {4, 0, 2}};

constexpr int kFirstRoomCell = 103;
constexpr int kLastBossRoom = 78;
// The final form of the last boss comes on the fourth visit, after the third form's event.
constexpr int kFinalFormVisits = 3;
// The first entry of room 24: a fade-in and six spans, each with its subtitle line.
constexpr int kSubtitledEvent = 1;
constexpr int kSubtitledEventRoom = 24;
constexpr int kSubtitledEventCell = 76;

enum class Scene { kStanding, kEffects, kLastBoss, kRingMenu, kEvent };

int CellOfRoom(int room) {
    for (int cell = 0; cell < kCellCount; ++cell)
        if (g_worldGrid[cell] == room) return cell;
    return -1;
}

class Field {
public:
    Field(int screenMode, Scene scene) {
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
        g_sceneIndex = kSceneField;
        g_gameSubState = kSubPlay;
        ok_ = SetUp(scene);
        g_nextTickTime = timeGetTime();
    }
    ~Field() {
        for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        ShutdownGraphics();
    }

    bool Ok() const { return ok_; }
    host::TestHost& Host() { return *testHost_; }
    int SubtitledCalls() const { return subtitledCalls_; }

    // One field call (or event call) 17 ms after the last one.
    void Call() {
        testHost_->Advance(17);
        if (g_sceneIndex == kSceneEvent) {
            RunEventScene();
            subtitledCalls_ += g_eventLine != 0;
        } else {
            RunFieldScene();
        }
    }

    // The scene as it was set up, when it has ended or the player has fallen.
    bool Restart() {
        g_actors[0].hp = 100;
        if (scene_ != Scene::kEvent || g_sceneIndex == kSceneEvent) return true;
        g_sceneIndex = kSceneField;
        return SetUp(scene_);
    }

private:
    bool SetUp(Scene scene) {
        scene_ = scene;
        switch (scene) {
            case Scene::kStanding:
            case Scene::kEffects:
            case Scene::kRingMenu:
                Enter(kFirstRoomCell);
                for (int slot = 1; slot <= 3; ++slot)
                    StandEnemy(slot);
                if (scene == Scene::kEffects) bench::SpawnEffectLoad();
                if (scene == Scene::kRingMenu) return OpenRingMenu();
                return g_sceneIndex == kSceneField;
            case Scene::kLastBoss:
                g_roomRecords[kLastBossRoom].visits = kFinalFormVisits;
                g_roomRecords[kLastBossRoom].eventDone = kFinalFormVisits;
                Enter(CellOfRoom(kLastBossRoom));
                return g_sceneIndex == kSceneField && g_actors[1].active;
            case Scene::kEvent:
                // The room's first entry starts its event.
                g_roomRecords[kSubtitledEventRoom].visits = 0;
                g_roomRecords[kSubtitledEventRoom].eventDone = 0;
                Enter(kSubtitledEventCell);
                return g_sceneIndex == kSceneEvent && g_cutIndex == kSubtitledEvent;
        }
        return false;
    }

    static void Enter(int cell) {
        g_currentCell = g_previousCell = cell;
        EnterRoom();
        g_nextTickTime = timeGetTime();
    }

    // C opens the menu; it grows until it takes input.
    bool OpenRingMenu() {
        g_gameSubState = kSubRingMenu;
        for (int call = 0; call < 120 && g_ringMenuState != kRingInput; ++call)
            Call();
        return g_gameSubState == kSubRingMenu && g_ringMenuState == kRingInput;
    }

    static void StandEnemy(int slot) {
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
    Scene scene_ = Scene::kStanding;
    int subtitledCalls_ = 0;
    bool ok_ = false;
};

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Times every call by itself: the mean is the benchmark's, the slowest call two counters, by the
// wall clock and by the processor time of this thread (the one core it draws on).
void TimeCalls(benchmark::State& state, Field& field) {
    double worstWall = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        const double wall = Milliseconds(CLOCK_MONOTONIC);
        const double cpu = Milliseconds(CLOCK_THREAD_CPUTIME_ID);
        field.Call();
        worstCpu = std::max(worstCpu, Milliseconds(CLOCK_THREAD_CPUTIME_ID) - cpu);
        worstWall = std::max(worstWall, Milliseconds(CLOCK_MONOTONIC) - wall);
        state.PauseTiming();
        const bool ok = field.Restart();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the scene could not be set up again");
            break;
        }
    }
    state.counters["worst_ms"] = worstWall;
    state.counters["worst_cpu_ms"] = worstCpu;
}

void RunScene(benchmark::State& state, Scene scene) {
    Field field(static_cast<int>(state.range(0)), scene);
    if (!field.Ok()) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    state.counters["rss_MiB"] = bench::StatusMiB("VmRSS:");
    TimeCalls(state, field);
    state.counters["peak_rss_MiB"] = bench::StatusMiB("VmHWM:");
    state.counters["effects"] = bench::LiveEffects();
    if (scene == Scene::kEvent) state.counters["subtitled_calls"] = field.SubtitledCalls();
}

void BM_FieldCall(benchmark::State& state) {
    RunScene(state, Scene::kStanding);
}

void BM_ThreeEnemies100Effects(benchmark::State& state) {
    RunScene(state, Scene::kEffects);
}

void BM_LastBossRoom(benchmark::State& state) {
    RunScene(state, Scene::kLastBoss);
}

void BM_EventLetterbox(benchmark::State& state) {
    RunScene(state, Scene::kEvent);
}

void BM_RingMenuOpen(benchmark::State& state) {
    RunScene(state, Scene::kRingMenu);
}

void BM_FieldStep(benchmark::State& state) {
    Field field(2, Scene::kStanding);
    if (!field.Ok()) {
        state.SkipWithError("the field could not be set up");
        return;
    }
    for (auto _ : state) {
        UpdateFieldTick();
        g_sceneFrame->Move(1.0f);
    }
}

// The effect pool's step alone, in the field with three enemies and 100 live effects.
void BM_UpdateEffectsInField(benchmark::State& state) {
    Field field(3, Scene::kEffects);
    if (!field.Ok()) {
        state.SkipWithError("the field could not be set up");
        return;
    }
    for (auto _ : state)
        UpdateEffects();
    state.counters["effects"] = bench::LiveEffects();
    state.counters["particles"] = bench::LiveParticles();
}

void BM_FieldRender(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), Scene::kStanding);
    if (!field.Ok()) {
        state.SkipWithError("the field could not be set up");
        return;
    }
    for (auto _ : state)
        RenderFieldFrame();
}

BENCHMARK(BM_FieldCall)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeEnemies100Effects)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastBossRoom)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventLetterbox)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingMenuOpen)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateEffectsInField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldRender)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

RASTER_BENCHMARK_MAIN()
