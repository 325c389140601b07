// The field frame: the frames drawn from under the scene root and put back, the banner, the copy
// to the screen, and a captured picture of the HUD layer.
#include "field/field_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/hit_resolution.h"
#include "ddraw/surface_access.h"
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
#include "support/golden.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

void ResetFieldState() {
    for (Actor& actor : g_actors)
        actor = Actor{};
    g_effects[0] = EffectSlot{};
    for (int i = 0; i < 2; ++i) {
        g_pickupKind[i] = 0;
        g_pickupTaken[i] = 0;
    }
    g_ringCategory = kRingSword;
    g_lightmapOn = 0;
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubPlay;
    g_practiceMode = 0;
    g_playerCharacter = 0;
    g_holdCounterX = g_holdCounterZ = 0;
    g_comboHits = g_comboDamage = g_comboHudTimer = 0;
    g_enemyGaugeTimer = g_enemyGaugeSlot = 0;
    for (int& hp : g_enemyGaugeLastHp)
        hp = 0;
    g_counterHudHold = g_counterHudZoom = g_counterHudLastHits = 0;
}

// Takes a frame from its parent and releases the test's reference.
void DropFrame(IDirect3DRMFrame2*& frame) {
    if (!frame) return;
    IDirect3DRMFrame* parent = nullptr;
    frame->GetParent(&parent);
    if (parent) {
        parent->DeleteChild(frame);
        parent->Release();
    }
    frame->Release();
    frame = nullptr;
}

IDirect3DRMFrame* ParentOf(IDirect3DRMFrame* frame) {
    IDirect3DRMFrame* parent = nullptr;
    frame->GetParent(&parent);
    if (parent) parent->Release();  // the test's frames keep their parents alive
    return parent;
}

class FieldRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 640;
        g_screenHeight = 480;
        ResetFieldState();
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        BuildSpriteQuads();
        liveAtStart_ = d3drm::LiveObjectCount();
        CreateFrames();
    }
    void TearDown() override {
        ResetFieldState();
        for (IDirect3DRMFrame2*& frame : actorFrames_)
            DropFrame(frame);
        for (IDirect3DRMFrame2** frame : {&g_lightmapFrameM, &g_lightmapFrameA, &g_ringHolderFrame,
                                          &g_pickupFrames[0], &g_pickupFrames[1]}) {
            DropFrame(*frame);
        }
        DropFrame(particleFrame_);
        DropFrame(effectFrame_);
        EXPECT_EQ(d3drm::LiveObjectCount(), liveAtStart_) << "a frame of the test was kept";
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
        g_sceneIndex = kSceneTitle;
    }

    void CreateFrames() {
        for (int slot = 0; slot < 4; ++slot) {
            ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &actorFrames_[slot]), D3DRM_OK);
            g_actors[slot].frame = actorFrames_[slot];
            g_actors[slot].slot = slot;
        }
        g_actors[0].active = 1;
        g_actors[0].hp = g_actors[0].maxHp = 100;
        for (IDirect3DRMFrame2** frame : {&g_lightmapFrameM, &g_lightmapFrameA, &g_ringHolderFrame,
                                          &g_pickupFrames[0], &g_pickupFrames[1]}) {
            ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, frame), D3DRM_OK);
        }
        // The player's blob shadow: particle 0 of effect slot 0, its frame below the slot's.
        ASSERT_EQ(g_d3drm->CreateFrame(g_sceneFrame, &effectFrame_), D3DRM_OK);
        ASSERT_EQ(g_d3drm->CreateFrame(effectFrame_, &particleFrame_), D3DRM_OK);
        shadow_.frame = particleFrame_;
    }

    // Puts the blob shadow into the effect pool as the pool itself would.
    void SpawnShadow() {
        g_effects[0].frame = effectFrame_;
        g_effects[0].particles = &shadow_;
        g_effects[0].count = 1;
        g_effects[0].kind = 1;
        g_effects[0].state = 1;
    }

    // Every frame the render may move, with its parent now.
    struct Parents {
        IDirect3DRMFrame* actors[4];
        IDirect3DRMFrame* lightmapM;
        IDirect3DRMFrame* lightmapA;
        IDirect3DRMFrame* ringHolder;
        IDirect3DRMFrame* pickups[2];
    };
    Parents CurrentParents() {
        Parents p{};
        for (int slot = 0; slot < 4; ++slot)
            p.actors[slot] = ParentOf(actorFrames_[slot]);
        p.lightmapM = ParentOf(g_lightmapFrameM);
        p.lightmapA = ParentOf(g_lightmapFrameA);
        p.ringHolder = ParentOf(g_ringHolderFrame);
        for (int i = 0; i < 2; ++i)
            p.pickups[i] = ParentOf(g_pickupFrames[i]);
        return p;
    }
    void ExpectAllUnderTheActorParent() {
        const Parents p = CurrentParents();
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(p.actors[slot], g_actorParentFrame) << "actor " << slot;
        EXPECT_EQ(p.lightmapM, g_actorParentFrame);
        EXPECT_EQ(p.lightmapA, g_actorParentFrame);
        EXPECT_EQ(p.ringHolder, g_actorParentFrame);
        EXPECT_EQ(p.pickups[0], g_actorParentFrame);
        EXPECT_EQ(p.pickups[1], g_actorParentFrame);
    }

    host::TestHost* host_ = nullptr;
    int liveAtStart_ = 0;
    IDirect3DRMFrame2* actorFrames_[4] = {};
    IDirect3DRMFrame2* effectFrame_ = nullptr;
    IDirect3DRMFrame2* particleFrame_ = nullptr;
    Particle shadow_{};
};

TEST_F(FieldRenderTest, FramesAreDrawnFromUnderTheRootAndPutBackAfterTheFrame) {
    IDirect3DRMFrame* const actorParent = g_actorParentFrame;
    IDirect3DRMFrame* const root = g_sceneFrame;
    const struct {
        const char* name;
        int invuln[4];
        uint8_t active[4];
        int lightmap;
        bool shadow;
        int ring;
        int pickupKind[2];
        int pickupTaken[2];
        bool actorMoved[4];
        bool lightmapMoved;  // the first layer under the shadow, the second under the root
        bool ringMoved;
        bool pickupMoved[2];
    } cases[] = {
        {"nothing blinks or is open",
         {0, 0, 0, 0},
         {1, 1, 0, 0},
         0,
         true,
         kRingSword,
         {0, 0},
         {0, 0},
         {false, false, false, false},
         false,
         false,
         {false, false}},
        {"blinking actors, lightmap, magic ring, magic pickups",
         {5, 0, 3, 2},
         {1, 1, 1, 0},
         1,
         true,
         kRingMagic,
         {2, 2},
         {0, 1},
         {true, false, true, false},
         true,
         true,
         {true, true}},
        {"the item ring and a sword pickup stay",
         {0, 0, 0, 0},
         {1, 0, 0, 0},
         1,
         true,
         kRingItem,
         {1, 3},
         {0, 0},
         {false, false, false, false},
         true,
         false,
         {false, false}},
        {"lightmap option 2 moves no layer",
         {1, 1, 1, 1},
         {1, 1, 1, 1},
         2,
         true,
         kRingSword,
         {0, 2},
         {0, 0},
         {true, true, true, true},
         false,
         false,
         {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int slot = 0; slot < 4; ++slot) {
            g_actors[slot].invulnTimer = c.invuln[slot];
            g_actors[slot].active = c.active[slot];
        }
        g_lightmapOn = c.lightmap;
        if (c.shadow) SpawnShadow();
        g_ringCategory = c.ring;
        for (int i = 0; i < 2; ++i) {
            g_pickupKind[i] = c.pickupKind[i];
            g_pickupTaken[i] = c.pickupTaken[i];
        }

        AttachActorsForRender();
        const Parents p = CurrentParents();
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(p.actors[slot], c.actorMoved[slot] ? root : actorParent) << "actor " << slot;
        }
        EXPECT_EQ(p.lightmapM, c.lightmapMoved ? particleFrame_ : actorParent);
        EXPECT_EQ(p.lightmapA, c.lightmapMoved ? root : actorParent);
        EXPECT_EQ(p.ringHolder, c.ringMoved ? root : actorParent);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(p.pickups[i], c.pickupMoved[i] ? root : actorParent) << "pickup " << i;
        DetachActorsAfterRender();
        ExpectAllUnderTheActorParent();

        EXPECT_TRUE(RenderFieldFrame());
        ExpectAllUnderTheActorParent();
        EXPECT_EQ(d3drm::LiveObjectCount(), liveAtStart_ + 11) << "only the test's frames live";
    }
}

TEST_F(FieldRenderTest, WithoutAShadowParticleTheFirstLightmapLayerStaysInPlace) {
    g_lightmapOn = 1;
    AttachActorsForRender();
    EXPECT_EQ(ParentOf(g_lightmapFrameM), g_actorParentFrame);
    EXPECT_EQ(ParentOf(g_lightmapFrameA), g_sceneFrame);
    DetachActorsAfterRender();
    ExpectAllUnderTheActorParent();
    EXPECT_TRUE(RenderFieldFrame());
    ExpectAllUnderTheActorParent();
}

TEST_F(FieldRenderTest, AMagicPickupTurnsToTheCameraSeenFromThePlayer) {
    g_actors[0].frame->SetPosition(g_sceneFrame, 10, 0, 10);
    g_cameraFrame->SetPosition(g_sceneFrame, 13, 2, 6);  // (3, 2, -4) from the player
    g_pickupKind[0] = g_pickupKind[1] = 2;
    g_pickupTaken[1] = 1;
    AttachActorsForRender();
    D3DVECTOR dir{}, up{};
    g_pickupFrames[0]->GetOrientation(g_actors[0].frame, &dir, &up);
    EXPECT_NEAR(dir.x, -0.6f, 1e-5f);
    EXPECT_NEAR(dir.y, 0.0f, 1e-5f);
    EXPECT_NEAR(dir.z, 0.8f, 1e-5f);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    g_pickupFrames[1]->GetOrientation(g_actors[0].frame, &dir, &up);
    EXPECT_NEAR(dir.z, 1.0f, 1e-5f) << "a pickup being taken keeps its facing";
    DetachActorsAfterRender();
    ExpectAllUnderTheActorParent();
}

TEST_F(FieldRenderTest, TheBannerShowsWhileNoEnemyIsActive) {
    const int presents = host_->PresentCount();
    EXPECT_TRUE(RenderFieldFrame());
    EXPECT_TRUE(g_overlaySprites[13].visible);
    EXPECT_EQ(host_->PresentCount(), presents + 1) << "the frame is copied to the screen";
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(testing::Message() << "enemy slot " << slot);
        g_actors[slot].active = 1;
        g_actors[slot].hp = g_actors[slot].maxHp = 10;
        EXPECT_TRUE(RenderFieldFrame());
        EXPECT_FALSE(g_overlaySprites[13].visible);
        g_actors[slot].active = 0;
        EXPECT_TRUE(RenderFieldFrame());
        EXPECT_TRUE(g_overlaySprites[13].visible);
    }
}

TEST_F(FieldRenderTest, AnotherSceneDrawsNothing) {
    g_sceneIndex = kSceneEvent;
    g_actors[0].invulnTimer = 4;
    const int presents = host_->PresentCount();
    EXPECT_TRUE(RenderFieldFrame());
    EXPECT_EQ(host_->PresentCount(), presents);
    EXPECT_FALSE(g_overlaySprites[14].visible) << "the HUD is left alone";
    EXPECT_FALSE(g_overlaySprites[13].visible);
    ExpectAllUnderTheActorParent();
}

TEST_F(FieldRenderTest, TheHudLayerMatchesItsGoldenPicture) {
    const fs::path pictures = fs::path(TOLLAN_DATA_DIR) / "pic";
    if (!fs::exists(pictures / "gauge")) {
        GTEST_SKIP() << "the generated data set is not built at " << TOLLAN_DATA_DIR;
    }
    testenv::ScratchDir scratch;
    fs::copy(pictures, scratch.Path() / "pic", fs::copy_options::recursive);
    ASSERT_TRUE(LoadTextures());
    ASSERT_TRUE(LoadHudPictures());

    // A grey back buffer: the frame's own fill must turn it black.
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x8410;
    g_backSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);

    g_playerCharacter = 1;
    g_actors[0].hp = 70;
    g_actors[1].active = 1;
    g_actors[1].kind = 13;
    g_actors[1].hp = 40;
    g_actors[1].maxHp = 100;
    g_holdCounterZ = 30;
    g_holdCounterX = 50;
    g_comboHits = 12;
    g_comboDamage = 345;
    g_comboHudTimer = 1;
    EXPECT_TRUE(RenderFieldFrame());
    // The enemy leaves: its gauge stays on its time, and the banner comes up.
    g_actors[1].active = 0;
    EXPECT_TRUE(RenderFieldFrame());

    const host::CapturedFrame& frame = host_->LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(frame.pixels[470 * 640 + 5], 0) << "the back buffer was filled black";
    // Everything of the HUD lies above row 400 (the banner ends there).
    std::string failure = golden::CheckGolden("field_hud_640x480",
                                              golden::EncodePpm(frame.pixels, frame.width, 0, 400));
    EXPECT_EQ(failure, "");
}

}  // namespace
