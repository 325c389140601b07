// The effect pool at full load: 100 live effects (every shape, long-lived recipes) around four
// active actors, stepped by UpdateEffects and drawn by the viewport at 800 x 600.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "actors/actor.h"
#include "effect_load.h"
#include "effects/effect_pool.h"
#include "effects/effect_shapes.h"
#include "engine/geometry_tables.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/quad_user_visuals.h"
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

constexpr int kQuadVisuals = 2000;

// 2,000 particles as the effects make them: each an additive textured quad visual on a frame of
// its own under the scene root, a few pixels wide on the screen at 800 x 600. One render of the
// viewport draws them all: the time of a particle besides its pixels, from the frame walk to the
// draw.
void BM_QuadVisuals2000(benchmark::State& state) {
    host::InstallTestHost();
    g_screenWidth = 800;
    g_screenHeight = 600;
    if (!InitGraphics(nullptr) || !CreateScene()) {
        state.SkipWithError("the graphics do not start");
        return;
    }
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) std::filesystem::current_path(exe.parent_path().parent_path() / "data", error);
    LoadTextures();
    g_cameraFrame->SetPosition(g_sceneFrame, 0, 0, -10);
    std::vector<QuadVisual> records(kQuadVisuals);
    std::vector<IDirect3DRMFrame2*> frames;
    for (int i = 0; i < kQuadVisuals; ++i) {
        IDirect3DRMFrame2* frame = nullptr;
        g_d3drm->CreateFrame(g_sceneFrame, &frame);
        frame->SetPosition(g_sceneFrame, static_cast<float>(i % 50) * 0.3f - 7.5f,
                           static_cast<float>(i / 50) * 0.25f - 5.0f, 0);
        AttachQuadVisual(frame, records[static_cast<size_t>(i)], -1, 0, g_geomUprightQuad, 4, 0.3f,
                         kTexFire, kBlendAdd, 1);
        frames.push_back(frame);
    }
    for (auto _ : state) {
        g_viewport->Render(g_sceneFrame);
        g_rmDevice->Update();
    }
    state.counters["particles"] = kQuadVisuals;
    for (IDirect3DRMFrame2* frame : frames) {
        g_sceneFrame->DeleteChild(frame);
        frame->Release();
    }
    ShutdownGraphics();
}
BENCHMARK(BM_QuadVisuals2000)->Unit(benchmark::kMicrosecond);

}  // namespace

RASTER_BENCHMARK_MAIN()
