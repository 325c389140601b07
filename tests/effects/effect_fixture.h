#pragma once
// The graphics on the test host with the scene frames, the textures of the generated data set,
// four actors with real frames, and helpers to step the effect pool, watch its hit tests and
// draw it over a plain room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/hit_resolution.h"
#include "ddraw/surface_access.h"
#include "effects/effect_kinds.h"
#include "effects/effect_pool.h"
#include "effects/effect_shapes.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/textures.h"
#include "run/run_state.h"
#include "scenes/new_game.h"
#include "support/test_env.h"

namespace effecttest {

namespace fs = std::filesystem;

// One call of the hit test as hit resolution receives it.
struct HitCall {
    int step;
    IDirect3DRMFrame* frame;
    int attacker;
    float reach, power, knockSpeed;
    int element, reaction;
};

inline std::vector<HitCall> g_hitCalls;
inline int g_step = 0;
// Whether the watched hit test reports a hit.
inline bool g_hitLands = false;

inline uint8_t WatchHit(IDirect3DRMFrame* frame, int attacker, float reach, float power,
                        float knockSpeed, int element, int reaction) {
    g_hitCalls.push_back({g_step, frame, attacker, reach, power, knockSpeed, element, reaction});
    return g_hitLands ? 0 : 1;
}

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TOLLAN_DATA_DIR) / "pic/shadow")) {
            GTEST_SKIP() << "the generated data set is not built at " << TOLLAN_DATA_DIR;
        }
        host_ = &testenv::ResetPlatform();
        for (const char* folder : {"pic", "wave"})
            fs::create_directory_symlink(fs::path(TOLLAN_DATA_DIR) / folder,
                                         scratch_.Path() / folder);
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        ASSERT_TRUE(LoadTextures());
        std::srand(1);
        g_shadowType = 1;
        g_playerCharacter = 0;
        g_holdCounterX = 0;
        g_holdCounterZ = 0;
        g_liveRecord = {};
        g_hitCalls.clear();
        g_hitLands = false;
        g_step = 0;
        g_effectHitFunction = WatchHit;
        for (int i = 0; i < 4; ++i)
            CreateActor(i);
        g_cameraFrame->SetPosition(g_sceneFrame, 0, 3, -7);
        LookAtPoint(0, 1, 0);
        g_viewport->SetField(0.825f);
        started_ = true;
    }

    void TearDown() override {
        if (!started_) return;
        for (int slot = 0; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        // Children before their parents.
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            IDirect3DRMFrame2*& frame = *it;
            IDirect3DRMFrame* parent = nullptr;
            frame->GetParent(&parent);
            if (parent) {
                parent->DeleteChild(frame);
                parent->Release();
            }
            ReleaseObject(frame);
        }
        for (Actor& actor : g_actors)
            actor = {};
        g_playerWeaponFrame0 = nullptr;
        g_playerWeaponFrame1 = nullptr;
        g_effectHitFunction = ApplyAttackHit;
        g_shadowType = 0;
        g_soundOption = 0;
        ReleaseGameResources();
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "every Retained Mode object is released";
    }

    // A frame of the test below `parent`, at (x, y, z) relative to it; released at the end.
    IDirect3DRMFrame2* NewFrame(IDirect3DRMFrame* parent, float x = 0, float y = 0, float z = 0) {
        IDirect3DRMFrame2* frame = nullptr;
        EXPECT_EQ(g_d3drm->CreateFrame(parent, &frame), D3DRM_OK);
        frame->SetPosition(parent, x, y, z);
        frames_.push_back(frame);
        return frame;
    }

    // Actor `i` at (2i - 3, 0, 0) facing -z, inactive; the player's blade frames below actor 0:
    // the weapon frames at the hands, the hit frames 1.2 further along -z.
    void CreateActor(int i) {
        Actor& actor = g_actors[i];
        actor = {};
        actor.slot = i;
        actor.frame = NewFrame(g_actorParentFrame, 2.0f * static_cast<float>(i) - 3, 0, 0);
        actor.pos = {2.0f * static_cast<float>(i) - 3, 0, 0};
        actor.radius = 0.6f;
        if (i != 0) return;
        g_playerWeaponFrame0 = NewFrame(actor.frame, 0.4f, 1, 0);
        g_playerWeaponFrame1 = NewFrame(actor.frame, -0.4f, 1, 0);
        actor.hitFrames[1] = NewFrame(g_playerWeaponFrame0, 0, 0, -1.2f);
        actor.hitFrames[0] = NewFrame(g_playerWeaponFrame1, 0, 0, -1.2f);
    }

    void LookAtPoint(float x, float y, float z) {
        IDirect3DRMFrame2* target = NewFrame(g_sceneFrame, x, y, z);
        g_cameraFrame->LookAt(target, g_sceneFrame, D3DRMCONSTRAIN_Z);
    }

    // One field step of the pool: the update, then the scene root's move.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            ++g_step;
            UpdateEffects();
            g_sceneFrame->Move(1.0f);
        }
    }

    static int FreeSlots() {
        int free = 0;
        for (const EffectSlot& slot : g_effects)
            free += slot.state == kEffectFree && slot.frame == nullptr;
        return free;
    }

    // The first slot holding `kind`, or -1.
    static int SlotOfKind(int kind) {
        for (int slot = 0; slot < kEffectSlotCount; ++slot) {
            if (g_effects[slot].state != kEffectFree && g_effects[slot].kind == kind) return slot;
        }
        return -1;
    }

    static D3DVECTOR WorldOf(IDirect3DRMFrame* frame) { return PositionOf(frame, g_sceneFrame); }

    // A plain room: a grey floor of 12 x 12 at y 0 and a darker back wall at z 6.
    void BuildRoom() {
        scratch_.Write("room.x", R"(xof 0302txt 0032
Mesh Room {
 8;
 -6;0;-6;, -6;0;6;, 6;0;6;, 6;0;-6;,
 -6;0;6;, -6;6;6;, 6;6;6;, 6;0;6;;
 2;
 4;0,1,2,3;,
 4;4,5,6,7;;
 MeshMaterialList {
  2; 2; 0, 1;;
  Material Floor { 1;1;1;1;; 0; 0;0;0;; 0.35;0.33;0.3;; }
  Material Wall { 1;1;1;1;; 0; 0;0;0;; 0.2;0.22;0.25;; }
 }
}
)");
        IDirect3DRMMeshBuilder2* mesh = nullptr;
        ASSERT_EQ(g_d3drm->CreateMeshBuilder(&mesh), D3DRM_OK);
        std::string path = (scratch_.Path() / "room").string();
        ASSERT_EQ(mesh->Load(path.data(), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr), D3DRM_OK);
        NewFrame(g_sceneFrame)->AddVisual(mesh);
        mesh->Release();
    }

    std::vector<uint16_t> Render() {
        g_viewport->Clear();
        g_viewport->Render(g_sceneFrame);
        g_rmDevice->Update();
        ddraw::SurfaceView view;
        ddraw::ViewOf(g_backSurface, view);
        std::vector<uint16_t> pixels(static_cast<size_t>(view.width) * view.height);
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x)
                pixels[static_cast<size_t>(y) * view.width + x] =
                    view.pixels[y * (view.pitchBytes / 2) + x];
        }
        return pixels;
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
    std::vector<IDirect3DRMFrame2*> frames_;
    bool started_ = false;
};

}  // namespace effecttest
