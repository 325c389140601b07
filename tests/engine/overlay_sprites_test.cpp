// Overlay sprites and the screen fade: layout per display size, drawing, fade levels, and a
// captured frame of the whole sprite layer.
#include "engine/overlay_sprites.h"

#include <gtest/gtest.h>

#include "ddraw/surface_access.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/quad_visuals.h"
#include "engine/resource_lists.h"
#include "engine/screen_fade.h"
#include "engine/textures.h"
#include "raster/raster.h"
#include "support/bmp_fixture.h"
#include "support/golden.h"
#include "support/test_env.h"

namespace {

class OverlaySpriteTest : public ::testing::Test {
protected:
    void Start(int width, int height) {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = width;
        g_screenHeight = height;
        g_fadeActive = 0;
        ASSERT_TRUE(InitGraphics(nullptr));
    }
    void TearDown() override { ShutdownGraphics(); }

    // Textures of recognisable colours: a gradient tinted per id; face icons keyed by magenta.
    void LoadTestTextures() {
        for (int id = 0; id <= kTexFaceicon2; ++id) {
            const bool keyed = id == kTexFaceicon || id == kTexFaceicon2;
            std::string path = "pic/t" + std::to_string(id);
            scratch_.Write(path, bmpfixture::MakeBmp24(16, 16, [&](int x, int y) -> uint32_t {
                               if (keyed && (x + y) % 5 == 0) return 0xFF00FF;
                               if (id == kTexShadow) return 0xFFFFFF;
                               uint32_t r = static_cast<uint32_t>(x * 16);
                               uint32_t g = static_cast<uint32_t>(y * 16);
                               uint32_t b = static_cast<uint32_t>((id * 37) % 256);
                               return (r << 16) | (g << 8) | b;
                           }));
            ASSERT_TRUE(LoadTexture(path.c_str(), g_d3dDevice, g_textures[id], keyed)) << id;
        }
    }

    std::vector<uint16_t> Back() {
        ddraw::SurfaceView v;
        ddraw::ViewOf(g_backSurface, v);
        return std::vector<uint16_t>(v.pixels, v.pixels + v.width * v.height);
    }

    void FillBack(uint16_t color) {
        DDBLTFX fx{};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = color;
        g_backSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
};

struct Quad {
    float left, right, top, bottom;
};

Quad QuadOf(int index) {
    const D3DTLVERTEX* c = g_overlaySprites[index].corners;
    EXPECT_EQ(c[0].sx, c[2].sx);
    EXPECT_EQ(c[1].sx, c[3].sx);
    EXPECT_EQ(c[0].sy, c[1].sy);
    EXPECT_EQ(c[2].sy, c[3].sy);
    return {c[0].sx, c[1].sx, c[0].sy, c[2].sy};
}

TEST_F(OverlaySpriteTest, LayoutScalesFromTheDesignScreenTruncating) {
    const struct {
        int width, height, sprite;
        Quad quad;
    } cases[] = {
        {320, 240, 0, {42, 158, 17, 49}},   {320, 240, 1, {278, 162, 17, 49}},
        {320, 240, 12, {248, 312, 78, 94}}, {480, 360, 0, {63, 237, 25, 73}},
        {640, 480, 5, {574, 358, 50, 58}},  {800, 600, 0, {105, 395, 42, 122}},
        {800, 600, 15, {720, 800, 0, 80}},  {800, 600, 19, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sprite " << c.sprite);
        Start(c.width, c.height);
        BuildSpriteQuads();
        Quad q = QuadOf(c.sprite);
        EXPECT_EQ(q.left, c.quad.left);
        EXPECT_EQ(q.right, c.quad.right);
        EXPECT_EQ(q.top, c.quad.top);
        EXPECT_EQ(q.bottom, c.quad.bottom);
        for (const OverlaySprite& s : g_overlaySprites) {
            EXPECT_EQ(s.visible, 0);
            EXPECT_NE(s.material, nullptr);
            for (const D3DTLVERTEX& corner : s.corners) {
                EXPECT_EQ(corner.color, 0xffffffffu);
                EXPECT_EQ(corner.sz, 0.9f);
                EXPECT_EQ(corner.rhw, 1.0f);
            }
        }
        EXPECT_EQ(g_overlaySprites[1].corners[0].tu, 0.078125f) << "mirrored by position only";
        EXPECT_EQ(g_overlaySprites[14].blend, kBlendAlpha);
        EXPECT_EQ(g_overlaySprites[16].blend, kBlendMultiply);
        ShutdownGraphics();
    }
}

TEST_F(OverlaySpriteTest, NothingVisibleDrawsNothing) {
    Start(320, 240);
    LoadTestTextures();
    BuildSpriteQuads();
    FillBack(0x4208);
    std::vector<uint16_t> before = Back();
    DrawOverlaySprites();
    EXPECT_EQ(Back(), before);
}

TEST_F(OverlaySpriteTest, MirroredQuadsDrawTheTextureReversed) {
    Start(320, 240);
    LoadTestTextures();
    BuildSpriteQuads();
    for (int sprite : {0, 1}) {
        FillBack(0);
        for (OverlaySprite& s : g_overlaySprites)
            s.visible = 0;
        g_overlaySprites[sprite].visible = 1;
        DrawOverlaySprites();
        std::vector<uint16_t> p = Back();
        auto red = [&](int x) { return p[30 * 320 + x] >> 11; };
        if (sprite == 0) {
            EXPECT_LT(red(45), red(150)) << "u grows to the right";
        } else {
            EXPECT_GT(red(170), red(270)) << "u grows to the left";
            EXPECT_EQ(p[30 * 320 + 161], 0) << "nothing left of the mirrored quad";
            EXPECT_NE(p[30 * 320 + 162], 0);
            EXPECT_NE(p[30 * 320 + 277], 0);
            EXPECT_EQ(p[30 * 320 + 278], 0);
        }
    }
}

TEST_F(OverlaySpriteTest, FadeOutStepsDownAndEndsWithACallOf100) {
    Start(640, 480);
    BuildSpriteQuads();
    std::vector<int> levels;
    int result = 0;
    int calls = 0;
    while ((result = StepScreenFade(1, 4)) != kFadeComplete && calls < 100) {
        EXPECT_EQ(result, 0) << "an even step from 255 never lands on 128";
        levels.push_back(g_fadeLevel);
        ++calls;
    }
    ASSERT_EQ(levels.size(), 64u);
    EXPECT_EQ(levels.front(), 251);
    EXPECT_EQ(levels[levels.size() - 2], 3);
    EXPECT_EQ(levels.back(), 0);
    const OverlaySprite& fade = g_overlaySprites[kFadeSprite];
    EXPECT_TRUE(fade.visible);
    EXPECT_EQ(fade.corners[3].sx, 640.0f) << "the black quad keeps covering the screen";
    EXPECT_EQ(fade.corners[3].sy, 480.0f);
    EXPECT_EQ(fade.corners[0].color, 0u);

    // The next fade-in starts from black with the full-screen corners.
    std::vector<int> results;
    while ((result = StepScreenFade(0, 4)) != kFadeComplete) {
        results.push_back(result);
        levels.push_back(g_fadeLevel);
    }
    ASSERT_EQ(results.size(), 64u);
    EXPECT_EQ(results[31], kFadeMidpoint);
    EXPECT_EQ(levels.back(), 255);
    EXPECT_EQ(fade.corners[0].color, 0xffffffffu);
    for (const D3DTLVERTEX& c : fade.corners) {
        EXPECT_EQ(c.sx, 0.0f) << "collapsed to a point";
        EXPECT_EQ(c.sy, 0.0f);
    }
    EXPECT_EQ(StepScreenFade(1, 4), 0);
    EXPECT_EQ(g_fadeLevel, 251) << "a new fade-out starts from 255";
}

TEST_F(OverlaySpriteTest, TheFadeQuadDarkensTheFrameByItsLevel) {
    Start(320, 240);
    LoadTestTextures();
    BuildSpriteQuads();
    FillBack(0xFFFF);
    StepScreenFade(1, 127);  // level 128
    DrawOverlaySprites();
    uint16_t p = Back()[120 * 320 + 160];
    EXPECT_NEAR(p >> 11, 16, 1);
    EXPECT_NEAR((p >> 5) & 63, 32, 1);
}

TEST_F(OverlaySpriteTest, TheWholeSpriteLayerMatchesItsGoldenPicture) {
    Start(320, 240);
    LoadTestTextures();
    BuildSpriteQuads();
    SetSpriteRect(16, 100, 120, 120, 60);
    SetSpriteRect(17, 110, 130, 100, 12);
    SetSpriteRect(18, 110, 150, 50, 12);
    for (OverlaySprite& s : g_overlaySprites)
        s.visible = 1;
    FillBack(raster::PackRgb565(64, 96, 128));
    StepScreenFade(0, 200);  // level 200 over everything
    DrawOverlaySprites();
    g_primarySurface->Blt(nullptr, g_backSurface, nullptr, DDBLT_ASYNC, nullptr);
    const host::CapturedFrame& frame = host_->LastFrame();
    ASSERT_EQ(frame.width, 320);
    std::string failure = golden::CheckGolden(
        "sprite_layer_320x240", golden::EncodePpm(frame.pixels, frame.width, 0, frame.height));
    EXPECT_EQ(failure, "");
}

}  // namespace
