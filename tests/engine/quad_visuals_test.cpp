// Textured-quad visuals: the scaled vertex copy, the z test without z writes, untextured draws
// for missing textures, and the device states left behind.
#include "engine/quad_visuals.h"

#include <gtest/gtest.h>

#include "d3d/device_access.h"
#include "ddraw/surface_access.h"
#include "engine/geometry_tables.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "engine/textures.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace {

class QuadVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        // Model space straight to clip space.
        const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        d3d::SetVertexTransform(g_d3dDevice, identity);
        ddraw::ViewOf(g_backSurface, color_);
        ddraw::ViewOf(g_zBuffer, depth_);
    }
    void TearDown() override {
        FreeQuadVertices(nullptr, &record_);
        ShutdownGraphics();
    }

    // An upright quad scaled to cover the whole screen at depth 0.5.
    void Build(BYTE zEnable) {
        record_ = QuadVisual{};
        record_.texture = kTextureSlotCount - 1;  // never loaded: untextured
        record_.zEnable = zEnable;
        record_.blend = kBlendAdd;
        ASSERT_TRUE(BuildQuadVertices(record_, g_geomUprightQuad, 4, 10.0f));
        for (int i = 0; i < 4; ++i)
            record_.vertices[i].z = 0.5f;
    }

    // The pixels as any reader of the surfaces sees them: with what the device queued drawn.
    void ReadDrawn() {
        ddraw::ViewOf(g_backSurface, color_);
        ddraw::ViewOf(g_zBuffer, depth_);
    }
    uint16_t& Pixel(int x, int y) { return color_.pixels[y * color_.width + x]; }
    uint16_t& Depth(int x, int y) { return depth_.pixels[y * depth_.width + x]; }

    QuadVisual record_{};
    ddraw::SurfaceView color_, depth_;
};

TEST_F(QuadVisualTest, TheCopyIsScaledAndKeepsItsTextureCoordinates) {
    Build(1);
    EXPECT_EQ(record_.count, 4);
    EXPECT_FLOAT_EQ(record_.vertices[0].x, 1.0f);
    EXPECT_FLOAT_EQ(record_.vertices[3].y, -1.0f);
    EXPECT_FLOAT_EQ(record_.vertices[2].tu, 0.02f);
    EXPECT_FLOAT_EQ(record_.vertices[1].tv, 0.98f);
    FreeQuadVertices(nullptr, &record_);
    EXPECT_EQ(record_.vertices, nullptr);
    FreeQuadVertices(nullptr, &record_);  // a second destroy finds nothing to free
}

TEST_F(QuadVisualTest, TheZTestHidesTheQuadBehindNearerGeometryWithoutWritingZ) {
    for (BYTE zEnable : {BYTE{1}, BYTE{0}}) {
        SCOPED_TRACE(int(zEnable));
        Build(zEnable);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                Pixel(x, y) = 0;
                Depth(x, y) = x < 160 ? 1000 : 0xFFFF;  // the left half holds nearer geometry
            }
        }
        ASSERT_TRUE(RenderQuadVisual(record_, g_d3dDevice, g_viewport));
        ReadDrawn();
        EXPECT_EQ(Pixel(10, 120) != 0, zEnable == 0);
        EXPECT_NE(Pixel(300, 120), 0);
        EXPECT_EQ(Depth(300, 120), 0xFFFF) << "no z write";
        FreeQuadVertices(nullptr, &record_);
    }
}

TEST_F(QuadVisualTest, AFailingClipStatusFailsTheRender) {
    Build(1);
    faults::FailCall("GetClipStatus");
    EXPECT_FALSE(RenderQuadVisual(record_, g_d3dDevice, g_viewport));
}

}  // namespace
