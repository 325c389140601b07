// The user visuals of the particles: attached to a frame, asked CANSEE and RENDER inside the
// viewport's render, drawing through the Direct3D device; freed with their frame.
#include <gtest/gtest.h>

#include <vector>

#include "ddraw/surface_access.h"
#include "engine/geometry_tables.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/quad_user_visuals.h"
#include "engine/scene_root.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace {

class QuadUserVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        g_cameraFrame->SetPosition(g_sceneFrame, 0, 0, -1);
        ASSERT_EQ(g_d3drm->CreateFrame(g_sceneFrame, &frame_), D3DRM_OK);
    }
    void TearDown() override {
        if (frame_) {
            g_sceneFrame->DeleteChild(frame_);
            frame_->Release();
        }
        ShutdownGraphics();
        faults::ClearAll();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    }

    int LitPixels() const {
        ddraw::SurfaceView view;
        ddraw::ViewOf(g_backSurface, view);
        int lit = 0;
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x)
                lit += view.pixels[y * (view.pitchBytes / 2) + x] != 0;
        }
        return lit;
    }

    void Render() {
        g_viewport->Clear();
        g_viewport->Render(g_sceneFrame);
        g_rmDevice->Update();
    }

    IDirect3DRMFrame2* frame_ = nullptr;
    QuadVisual record_{};
};

TEST_F(QuadUserVisualTest, DrawsWithTheFrameTransformAndIsFreedWithTheFrame) {
    ASSERT_TRUE(
        AttachQuadVisual(frame_, record_, 7, 3, g_geomUprightQuad, 4, 2.0f, 0, kBlendAlpha, 1));
    EXPECT_EQ(record_.effectSlot, 7);
    EXPECT_EQ(record_.particleIndex, 3);
    EXPECT_EQ(record_.count, 4);
    ASSERT_NE(record_.vertices, nullptr);
    EXPECT_FLOAT_EQ(record_.vertices[0].x, g_geomUprightQuad[0].x * 2.0f);

    Render();
    const int small = LitPixels();
    EXPECT_GT(small, 0);
    frame_->AddScale(D3DRMCOMBINE_REPLACE, 2, 2, 2);  // the frame's scale applies to the quad
    Render();
    EXPECT_GT(LitPixels(), 3 * small);

    // Removing the visual keeps the copy; destroying the frame frees it.
    g_sceneFrame->DeleteChild(frame_);
    EXPECT_NE(record_.vertices, nullptr);
    frame_->Release();
    frame_ = nullptr;
    EXPECT_EQ(record_.vertices, nullptr);
}

TEST_F(QuadUserVisualTest, CallbackAnswersEachReason) {
    EXPECT_EQ(QuadVisualCallback(nullptr, &record_, D3DRMUSERVISUAL_CANSEE, nullptr, nullptr), 1);
    EXPECT_EQ(QuadVisualCallback(nullptr, &record_, static_cast<D3DRMUSERVISUALREASON>(7), nullptr,
                                 nullptr),
              0);
}

TEST_F(QuadUserVisualTest, AFailedVisualAttachesNothingAndKeepsNoCopy) {
    faults::FailCall("IDirect3DRM::CreateUserVisual");
    EXPECT_TRUE(
        AttachQuadVisual(frame_, record_, 0, 0, g_geomUprightQuad, 4, 1.0f, 0, kBlendAdd, 0));
    EXPECT_EQ(record_.vertices, nullptr);
    Render();
    EXPECT_EQ(LitPixels(), 0);
}

}  // namespace
