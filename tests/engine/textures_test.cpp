// Textures: loading into the table, the boxes of each failing step, and what a failed entry holds.
#include "engine/textures.h"

#include <gtest/gtest.h>

#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/release_object.h"
#include "host/faults.h"
#include "support/bmp_fixture.h"
#include "support/test_env.h"
#include "win32/win32.h"

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
        scratch_.Write("pic/fire", bmpfixture::MakeBmp24(8, 4, [](int x, int) {
                           return x == 0 ? 0xFF00FFu : 0x00FF00u;
                       }));
        surfacesBefore_ = ddraw::LiveSurfaceCount();
    }
    void TearDown() override {
        ReleaseObject(entry_.texture);
        ShutdownGraphics();
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    }

    void ExpectOneBox(const char* text, const char* caption) {
        ASSERT_EQ(host_->Boxes().size(), 1u);
        EXPECT_EQ(host_->Boxes()[0].text, cp932::ToUtf8(text));
        EXPECT_EQ(host_->Boxes()[0].caption, cp932::ToUtf8(caption));
        EXPECT_EQ(host_->Boxes()[0].flags, MB_TOPMOST);
    }

    host::TestHost* host_ = nullptr;
    testenv::GameFolder scratch_;
    TextureEntry entry_{};
    int surfacesBefore_ = 0;
};

TEST_F(TextureTest, ALoadedTextureHasAHandleAndKeepsItsSurfaceAlive) {
    ASSERT_TRUE(LoadTexture("pic/fire", g_d3dDevice, entry_, 1));
    EXPECT_NE(entry_.texture, nullptr);
    EXPECT_NE(entry_.handle, 0u);
    EXPECT_EQ(ddraw::LiveSurfaceCount(), surfacesBefore_ + 1);
    ReleaseObject(entry_.texture);
    EXPECT_EQ(ddraw::LiveSurfaceCount(), surfacesBefore_) << "the texture owned the surface";
}

TEST_F(TextureTest, AMissingFileLeavesTheEntryEmptyWithoutABox) {
    EXPECT_FALSE(LoadTexture("pic/none", g_d3dDevice, entry_, 0));
    EXPECT_EQ(entry_.texture, nullptr);
    EXPECT_EQ(entry_.handle, 0u);
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(TextureTest, EachFailingStepShowsItsBoxAndLeavesNothingBehind) {
    const struct {
        const char* call;
        const char* text;
        const char* caption;
    } cases[] = {
        {"CreateSurface", "テクスチャサーフェイスの作成に失敗しました。", "警告"},
        {"Lock", "サーフェイスへの書き込みに失敗しました。", "警告"},
        {"IDirectDrawSurface::QueryInterface", "テクスチャの作成に失敗しました。", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        host_ = &testenv::ResetPlatform();
        faults::FailCall(c.call);
        EXPECT_FALSE(LoadTexture("pic/fire", g_d3dDevice, entry_, 1));
        faults::ClearAll();
        ExpectOneBox(c.text, c.caption);
        EXPECT_EQ(entry_.texture, nullptr);
        EXPECT_EQ(ddraw::LiveSurfaceCount(), surfacesBefore_);
    }
}

TEST_F(TextureTest, PictureSurfaceFailuresShowTheirBoxes) {
    const struct {
        const char* call;
        const char* text;
    } cases[] = {
        {"CreateSurface", "オフバッファの作成に失敗しました。"},
        {"Lock", "サーフェイスへの書き込みに失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        host_ = &testenv::ResetPlatform();
        faults::FailCall(c.call);
        IDirectDrawSurface* surface = nullptr;
        EXPECT_FALSE(LoadBitmapSurface("pic/fire", &surface, 1, 0));
        faults::ClearAll();
        ExpectOneBox(c.text, "警告");
        ReleaseObject(surface);  // a surface that could not be written stays with its owner
    }
}

}  // namespace
