// The effect pool at full load: 100 live effects (every shape, long-lived recipes) around four
// active actors, stepped by UpdateEffects and drawn by the viewport at 800 x 600.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "actors/actor.h"
#include "effect_load.h"
#include "effects/effect_pool.h"
#include "effects/effect_shapes.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "host/test/test_host.h"
#include "raster_flags.h"
#include "scenes/new_game.h"

namespace {

class EffectLoad {
public:
    EffectLoad() {
        host::InstallTestHost();
        g_screenWidth = 800;
        g_screenHeight = 600;
        ready_ = InitGraphics(nullptr) && CreateScene();
        if (!ready_) return;
        // The generated data set beside the benchmark's folder.
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) std::filesystem::current_path(exe.parent_path().parent_path() / "data", error);
        LoadTextures();
        g_cameraFrame->SetPosition(g_sceneFrame, 0, 4, -9);
        for (int i = 0; i < 4; ++i) {
            IDirect3DRMFrame2* frame = nullptr;
            g_d3drm->CreateFrame(g_actorParentFrame, &frame);
            frame->SetPosition(g_sceneFrame, 2.5f * static_cast<float>(i) - 3.75f, 0, 0);
            g_actors[i].frame = frame;
            g_actors[i].hitFrames[0] = g_actors[i].hitFrames[1] = frame;
        }
        g_playerWeaponFrame0 = g_playerWeaponFrame1 = g_actors[0].frame;
        SpawnStageEffects();
        for (Actor& actor : g_actors)
            actor.active = 1;
        bench::SpawnEffectLoad();
    }
    ~EffectLoad() {
        for (int slot = 0; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        for (Actor& actor : g_actors) {
            if (actor.frame) {
                g_actorParentFrame->DeleteChild(actor.frame);
                actor.frame->Release();
            }
            actor = {};
        }
        // The weapon frames were borrowed from the actors, not referenced.
        g_playerWeaponFrame0 = g_playerWeaponFrame1 = nullptr;
        ShutdownGraphics();
    }
    bool Ready() const { return ready_; }

private:
    bool ready_ = false;
};

void BM_UpdateEffects100(benchmark::State& state) {
    EffectLoad load;
    if (!load.Ready()) {
        state.SkipWithError("the graphics do not start");
        return;
    }
    for (auto _ : state) {
        UpdateEffects();
        g_sceneFrame->Move(1.0f);
    }
    state.counters["effects"] = bench::LiveEffects();
}
BENCHMARK(BM_UpdateEffects100)->Unit(benchmark::kMicrosecond);

void BM_StepAndRender100Effects800x600(benchmark::State& state) {
    EffectLoad load;
    if (!load.Ready()) {
        state.SkipWithError("the graphics do not start");
        return;
    }
    for (auto _ : state) {
        UpdateEffects();
        g_sceneFrame->Move(1.0f);
        g_viewport->Clear();
        g_viewport->Render(g_sceneFrame);
        g_rmDevice->Update();
    }
    state.counters["effects"] = bench::LiveEffects();
}
BENCHMARK(BM_StepAndRender100Effects800x600)->Unit(benchmark::kMillisecond);

}  // namespace

RASTER_BENCHMARK_MAIN()
