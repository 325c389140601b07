// The scene root, its three children, the camera's viewport and the Retained Mode device's
// quality, created after the graphics start-up; their failures and their release.
#include <gtest/gtest.h>

#include <cmath>

#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace {

class SceneRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 640;
        g_screenHeight = 480;
        g_textureType = 0;
    }
    void TearDown() override {
        ShutdownGraphics();
        ShutdownGraphics();  // a second run finds nothing left to release
        faults::ClearAll();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
        EXPECT_EQ(g_sceneFrame, nullptr);
        EXPECT_EQ(g_viewport, nullptr);
        EXPECT_EQ(g_d3drm, nullptr);
    }
    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;
};

IDirect3DRMFrame* ChildAt(IDirect3DRMFrame* parent, DWORD i) {
    IDirect3DRMFrameArray* children = nullptr;
    parent->GetChildren(&children);
    IDirect3DRMFrame* child = nullptr;
    children->GetElement(i, &child);
    children->Release();
    if (child) child->Release();  // the parent keeps it
    return child;
}

TEST_F(SceneRootTest, RootHoldsTheThreeFramesAndTheViewportSpansTheDisplay) {
    const struct { int width, height; } modes[] = {{320, 240}, {480, 360}, {640, 480}, {800, 600}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.width);
        g_screenWidth = mode.width;
        g_screenHeight = mode.height;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        EXPECT_EQ(g_rmDevice->GetWidth(), static_cast<DWORD>(mode.width));
        EXPECT_EQ(g_rmDevice->GetHeight(), static_cast<DWORD>(mode.height));
        EXPECT_EQ(g_rmDevice->GetQuality(), D3DRMRENDER_FLAT);
        EXPECT_EQ(g_rmDevice->GetRenderMode(),
                  D3DRMRENDERMODE_BLENDEDTRANSPARENCY | D3DRMRENDERMODE_SORTEDTRANSPARENCY);
        EXPECT_EQ(g_sceneFrame->GetSceneBackground(), 0xff000000u);
        EXPECT_EQ(ChildAt(g_sceneFrame, 0), g_actorParentFrame);
        EXPECT_EQ(ChildAt(g_sceneFrame, 1), g_cameraAnchorFrame);
        EXPECT_EQ(ChildAt(g_sceneFrame, 2), g_cameraFrame);
        EXPECT_FLOAT_EQ(g_viewport->GetBack(), 100.0f);
        // The game's request of 0 gives the nearest front distance the z-buffer serves: the
        // corners of the front rectangle (at the field's field of view, 0.825) stay nearer than
        // the 0.2 at which the camera's collision holds it from walls.
        const float front = g_viewport->GetFront();
        EXPECT_GT(front, 0.0f);
        EXPECT_LT(front * std::sqrt(1 + 0.825f * 0.825f * (1 + 0.75f * 0.75f)), 0.2f);
        EXPECT_TRUE(host_->Boxes().empty());
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    }
}

TEST_F(SceneRootTest, TextureTypeChoosesTheFilter) {
    for (int type : {0, 1, 2}) {
        g_textureType = type;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        EXPECT_EQ(g_rmDevice->GetTextureQuality(),
                  type != 0 ? D3DRMTEXTURE_LINEAR : D3DRMTEXTURE_NEAREST);
        ShutdownGraphics();
    }
}

TEST_F(SceneRootTest, EveryFailingCallFailsTheSceneAndShutsDown) {
    const struct {
        const char* call;
        int skip;
    } cases[] = {
        {"IDirect3DRMDevice::SetQuality", 0},     {"IDirect3DRMDevice::SetTextureQuality", 0},
        {"IDirect3DRMDevice2::SetRenderMode", 0}, {"IDirect3DRM::CreateFrame", 0},
        {"IDirect3DRM::CreateFrame", 1},          {"IDirect3DRM::CreateFrame", 2},
        {"IDirect3DRM::CreateFrame", 3},          {"IDirect3DRM::CreateViewport", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " after " << c.skip);
        ASSERT_TRUE(InitGraphics(nullptr));
        faults::FailCall(c.call, c.skip);
        EXPECT_FALSE(CreateScene());
        faults::ClearAll();
        EXPECT_EQ(g_d3drm, nullptr) << "the shutdown has run";
        EXPECT_EQ(g_sceneFrame, nullptr);
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
        EXPECT_TRUE(host_->Boxes().empty()) << "no box of its own";
    }
}

TEST_F(SceneRootTest, RetainedModeFailuresOfTheStartUpShowTheDirect3DBox) {
    for (const char* call :
         {"Direct3DRMCreate", "IDirect3DRM::QueryInterface", "IDirect3DRM::CreateDeviceFromD3D",
          "IDirect3DRMDevice::SetBufferCount"}) {
        SCOPED_TRACE(call);
        host_ = &testenv::ResetPlatform();
        faults::FailCall(call);
        EXPECT_FALSE(InitGraphics(nullptr));
        faults::ClearAll();
        ASSERT_EQ(host_->Boxes().size(), 1u);
        EXPECT_EQ(host_->Boxes()[0].text, cp932::ToUtf8("Direct3Dの初期化に失敗しました。"));
        EXPECT_EQ(g_d3drm, nullptr);
        EXPECT_EQ(g_rmDevice, nullptr);
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    }
}

}  // namespace
