// Bitmap surfaces: the pixel format, BMP conversion, colour keys and files that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ddraw/surface_access.h"
#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "support/bmp_fixture.h"
#include "support/test_env.h"

namespace {

using bmpfixture::BmpSpec;
using bmpfixture::MakeBmp;
using bmpfixture::Put32;

class BitmapSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
    }
    void TearDown() override {
        for (IDirectDrawSurface* s : loaded_)
            s->Release();
        ShutdownGraphics();
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    }

    IDirectDrawSurface* Load(const std::string& path, bool expectOk = true) {
        IDirectDrawSurface* s = nullptr;
        EXPECT_EQ(LoadBitmapSurface(path.c_str(), &s, 1, 0), expectOk) << path;
        if (s) loaded_.push_back(s);
        return s;
    }

    static std::vector<uint16_t> Pixels(IDirectDrawSurface* s) {
        ddraw::SurfaceView v;
        ddraw::ViewOf(s, v);
        std::vector<uint16_t> out;
        for (int y = 0; y < v.height; ++y) {
            for (int x = 0; x < v.width; ++x)
                out.push_back(v.pixels[y * v.pitchBytes / 2 + x]);
        }
        return out;
    }

    host::TestHost* host_ = nullptr;
    testenv::GameFolder scratch_;
    std::vector<IDirectDrawSurface*> loaded_;
};

TEST_F(BitmapSurfaceTest, TheDisplayFormatIs565) {
    EXPECT_EQ(g_pixelFormat.redShift, 11);
    EXPECT_EQ(g_pixelFormat.greenShift, 5);
    EXPECT_EQ(g_pixelFormat.blueShift, 0);
    EXPECT_EQ(g_pixelFormat.redBits, 5);
    EXPECT_EQ(g_pixelFormat.greenBits, 6);
    EXPECT_EQ(g_pixelFormat.blueBits, 5);
    EXPECT_EQ(g_pixelFormat.greenMask, 0x07E0);
}

TEST_F(BitmapSurfaceTest, WhiteBlackAndChannelsConvertIn565And555) {
    // Pixels in file order (bottom row first): white, black / red, green.
    BmpSpec spec;
    spec.pixels = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0};
    scratch_.Write("pic/w", MakeBmp(spec));
    EXPECT_EQ(Pixels(Load("pic/w")), (std::vector<uint16_t>{0xF800, 0x07E0, 0xFFFF, 0x0000}));

    PixelFormatInfo saved = g_pixelFormat;
    g_pixelFormat = {10, 5, 0, 5, 5, 5, 0x7C00, 0x03E0, 0x001F};
    EXPECT_EQ(Pixels(Load("pic/w")), (std::vector<uint16_t>{0x7C00, 0x03E0, 0x7FFF, 0x0000}));
    g_pixelFormat = saved;
}

TEST_F(BitmapSurfaceTest, EightBitPicturesLoadUprightKeyedByTheTopLeftColour) {
    BmpSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.bitCount = 8;
    spec.palette = {0x0000FF, 0xFF0000, 0x0000FF};  // entries 0 and 2 are the same blue
    spec.pixels = {1, 1, 1, 1,                      // bottom row
                   0, 2, 1, 0};                     // top row: blue, blue, red, blue
    scratch_.Write("pic/p8", MakeBmp(spec));
    IDirectDrawSurface* s = Load("pic/p8");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Pixels(s), (std::vector<uint16_t>{0x001F, 0x001F, 0xF800, 0x001F, 0xF800, 0xF800,
                                                0xF800, 0xF800}));
    ddraw::SurfaceView v;
    ddraw::ViewOf(s, v);
    EXPECT_TRUE(v.colorKeyed);
    EXPECT_EQ(v.colorKey, 0x001F);  // so index 2 is transparent as well

    // A keyed blit leaves the blue pixels (both indexes) alone.
    IDirectDrawSurface* target = CreateOffscreenSurface(4, 2, 0);
    loaded_.push_back(target);
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x1234;
    target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    target->Blt(nullptr, s, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    EXPECT_EQ(Pixels(target), (std::vector<uint16_t>{0x1234, 0x1234, 0xF800, 0x1234, 0xF800, 0xF800,
                                                     0xF800, 0xF800}));
}

TEST_F(BitmapSurfaceTest, TwentyFourBitPicturesLoadUpright) {
    BmpSpec spec;
    spec.width = 1;
    spec.height = 3;
    spec.pixels = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0};  // bottom red, green, top blue
    scratch_.Write("pic/p24", MakeBmp(spec));
    EXPECT_EQ(Pixels(Load("pic/p24")), (std::vector<uint16_t>{0x001F, 0x07E0, 0xF800}));
}

TEST_F(BitmapSurfaceTest, OtherDepthsLoadBlack) {
    for (int depth : {4, 32}) {
        BmpSpec spec;
        spec.bitCount = depth;
        spec.pixels.assign(static_cast<size_t>(spec.width * spec.height * depth / 8), 0xFF);
        if (depth == 4) spec.palette.assign(16, 0xFFFFFF);
        scratch_.Write("pic/other", MakeBmp(spec));
        EXPECT_EQ(Pixels(Load("pic/other")), (std::vector<uint16_t>(4, 0))) << depth;
    }
}

TEST_F(BitmapSurfaceTest, AMissingPictureFailsQuietlyAndLeavesAnEmptyFile) {
    std::filesystem::create_directories(scratch_.Path() / "pic");
    EXPECT_EQ(Load("pic/nothing", false), nullptr);
    EXPECT_TRUE(std::filesystem::exists(scratch_.Path() / "pic/nothing"));
    EXPECT_EQ(std::filesystem::file_size(scratch_.Path() / "pic/nothing"), 0u);
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(BitmapSurfaceTest, HeadersThatDoNotFitTheFileFailQuietly) {
    BmpSpec good;
    good.width = 2;
    good.height = 2;
    good.bitCount = 8;
    good.palette = {0xFFFFFF, 0};
    good.pixels = {0, 1, 1, 0};
    const std::string base = MakeBmp(good);
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto with32 = [&](size_t at, uint32_t v) {
        std::string s = base;
        Put32(s, at, v);
        return s;
    };
    std::vector<Case> cases = {
        {"short header", base.substr(0, 10)},
        {"offset below 54", with32(10, 20)},
        {"size below offset", with32(2, 30)},
        {"offset past the file", with32(10, 0x7FFFFFF0)},
        {"zero width", with32(18, 0)},
        {"negative height", with32(22, 0xFFFFFFFE)},
        {"absurd width", with32(18, 1u << 20)},
        {"too few pixels", with32(18, 100)},
        {"truncated pixels", base.substr(0, base.size() - 1)},
        {"palette index past the palette",
         [&] {
             std::string s = base;
             s[s.size() - 1] = 7;
             return s;
         }()},
    };
    for (const Case& c : cases) {
        scratch_.Write("pic/bad", c.bytes);
        EXPECT_EQ(Load("pic/bad", false), nullptr) << c.what;
    }
    EXPECT_TRUE(host_->Boxes().empty());
    scratch_.Write("pic/good", base);
    EXPECT_NE(Load("pic/good"), nullptr);
}

TEST_F(BitmapSurfaceTest, AClaimedSizePastTheFileAllocatesNoMoreThanTheFileHolds) {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.bitCount = 24;
    spec.pixels.assign(12, 0x40);
    std::string bytes = MakeBmp(spec);
    Put32(bytes, 2, 0xFFFFFFF0u);
    scratch_.Write("pic/huge", bytes);
    BitmapInfo info;
    std::vector<BYTE> pixels;
    EXPECT_FALSE(ReadBitmapFile("pic/huge", info, pixels));
    EXPECT_LE(pixels.capacity(), 2u << 20);
    EXPECT_EQ(Load("pic/huge", false), nullptr);
    EXPECT_TRUE(host_->Boxes().empty());
}

}  // namespace
