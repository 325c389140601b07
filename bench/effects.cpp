// The effect pool at full load: 100 live effects (every shape, long-lived recipes) around four
// active actors, stepped by UpdateEffects and drawn by the viewport at 800 x 600.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "actors/actor.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "field/effect_pool.h"
#include "field/effect_shapes.h"
#include "field/game_objects.h"
#include "field/new_game.h"
#include "host/test/test_host.h"

namespace {

struct Recipe {
    int kind, shape, count;
    float speed, scale, size, y, z;
    int texture;
};

// Slow recipes, so that no effect ends while it is measured.
constexpr Recipe kRecipes[] = {
    {kEffectBurst, kShapeFlatQuadB, 20, 0.0001f, 4, 2, 1, -1, kTexRing},
    {kEffectBurstUp, kShapeUprightQuad, 30, 0.0001f, 4, 4, 0, 0, kTexHoly},
    {kEffectBurst, kShapeUprightQuadB, 40, 0.0001f, 6, 3, 1, -1, kTexFire2},
    {kEffectChargeAura, kShapeUprightQuadC, 3, 1, 6, 6, 1, 0, kTexAttack},
    {kEffectChargeAura, kShapeCone, 3, 1, 2, 2, 0, 0, kTexPower},
    {kEffectLightning, kShapeStrip, 3, 0.0001f, 10, 1, 0.2f, -2, kTexThunder},
    {kEffectIceCrystals, kShapeTriangle, 20, 0.0001f, 1.5f, 1.5f, 0, -2, kTexIce},
    {kEffectChargeAura, kShapePrisms, 8, 1, 2, 3, 0, -1, kTexPower},
    {kEffectWhirlwind, kShapeFlatQuadRandom, 8, 0.0001f, 1.8f, 1.8f, 0, 0, kTexWind},
    {kEffectHandTrail, kShapeUprightQuad, 20, 0.0001f, 8, 4, 0, -0.5f, kTexHoly},
    {kEffectSparkCloud, kShapeUprightQuad, 10, 0.0001f, 10, 1.5f, 0.4f, -1.5f, kTexHoly},
};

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
        for (int n = kStageEffectSlots; n < kEffectSlotCount; ++n) {
            const Recipe& r = kRecipes[n % (sizeof(kRecipes) / sizeof(Recipe))];
            const int owner = n % 4;
            SpawnEffect(r.kind, r.shape, owner, g_actors[owner].frame, r.count, r.speed, r.scale,
                        r.size, 0, r.y, r.z, 0.8f, 0.9f, 1, r.texture, 0, 0);
        }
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
        ReleaseGameResources();
        ShutdownGraphics();
    }
    bool Ready() const { return ready_; }
    static int LiveEffects() {
        int live = 0;
        for (const EffectSlot& slot : g_effects)
            live += slot.state != kEffectFree;
        return live;
    }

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
    state.counters["effects"] = EffectLoad::LiveEffects();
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
    state.counters["effects"] = EffectLoad::LiveEffects();
}
BENCHMARK(BM_StepAndRender100Effects800x600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
