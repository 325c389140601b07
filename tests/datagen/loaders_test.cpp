// The game's own loaders read every generated picture and texture, with their sizes, and keyed
// pictures are transparent exactly where their artwork holds the key colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "checks.h"
#include "ddraw/surface_access.h"
#include "dmusic/dmusic.h"
#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "engine/textures.h"
#include "registry.h"
#include "support/test_env.h"

namespace {

// One row for each picture that goes through LoadBitmapSurface, with the size its surface must
// have. The textures have a list of their own and load through ReadBmpTexture. Both kinds end up
// as a surface that ddraw::ViewOf opens for inspection, and the keyed ones are also compared pixel
// by pixel with the file they came from. The sound and music tests use the same fixture but start
// and stop their devices themselves.
struct PictureFile {
    const char* path;
    int width, height;
    bool keyed;  // the artwork relies on its top-left colour being transparent
};

// clang-format off
const PictureFile kPictures[] = {
    {"pic/title", 320, 240, false}, {"pic/logo_brel", 320, 240, false}, {"pic/logo_orvek", 320, 240, false},
    {"pic/load", 320, 240, false}, {"pic/load_p", 320, 240, false}, {"pic/select01", 320, 240, false},
    {"pic/select02", 320, 240, false}, {"pic/select03", 320, 240, false}, {"pic/select04", 320, 240, false},
    {"pic/gameover", 320, 240, false}, {"pic/thanks", 320, 240, false}, {"pic/thanks2", 320, 240, false},
    {"pic/ending00", 320, 240, false}, {"pic/ending01", 320, 240, false}, {"pic/ending02", 320, 240, false},
    {"pic/ending03", 320, 240, false}, {"pic/ending04", 320, 240, false}, {"pic/ending05", 320, 240, false},
    {"pic/ending06", 320, 240, false}, {"pic/ending07", 320, 240, false}, {"pic/ending08", 320, 240, false},
    {"pic/ending09", 320, 240, false}, {"pic/ending10", 320, 240, false}, {"pic/ending11", 320, 240, false},
    {"pic/ending12", 320, 240, false}, {"pic/ending13", 320, 240, false},
    {"pic/gauge", 320, 128, true}, {"pic/words", 96, 24, true}, {"pic/title_word", 96, 42, true},
};

// The textures by id; only ids 8 and 27 are loaded with the colour key.
const char* const kTextures[28] = {
    "pic/gauge_pow", "pic/gauge_pow2", "pic/gauge_hp", "pic/word", "pic/figure", "pic/complete",
    "pic/red", "pic/window", "pic/faceicon", "pic/shadow", "pic/attack", "pic/power", "pic/sword",
    "pic/impact", "pic/smoke", "pic/fire", "pic/thunder", "pic/ice", "pic/holy", "pic/fire2",
    "pic/thunder2", "pic/ice2", "pic/holy2", "pic/wind", "pic/ring", "pic/flash", "pic/blood",
    "pic/faceicon2",
};
// clang-format on

class GeneratedDataLoads : public ::testing::Test {
protected:
    // The platform is reset first, so each test starts from a new host, and the data is written
    // before any loader runs. The screen size is set ahead of InitGraphics because the options
    // test changes these globals.
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        std::ostringstream log;
        ASSERT_TRUE(datagen::Generate(scratch_.Path(), log,
                                      {"pictures", "textures", "waves", "music", "tables"}))
            << log.str();
        g_screenWidth = 320;
        g_screenHeight = 240;
        ASSERT_TRUE(InitGraphics(nullptr));
    }
    void TearDown() override { ShutdownGraphics(); }

    // Opens the path as given. The tests pass relative names such as pic/title, so the working
    // directory has to be the scratch directory.
    static datagen::Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return datagen::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every pixel is transparent under the surface's key exactly when the file holds the key
    // colour there: nothing of the artwork vanishes and nothing of its background shows.
    static void ExpectKeyMatchesArtwork(const std::string& path, IDirectDrawSurface* surface) {
        ddraw::SurfaceView view;
        ASSERT_TRUE(ddraw::ViewOf(surface, view));
        ASSERT_TRUE(view.colorKeyed) << path;
        datagen::RgbPicture picture;
        ASSERT_TRUE(datagen::DecodeBmp(Read(path), picture)) << path;
        ASSERT_EQ(picture.width, view.width) << path;
        ASSERT_EQ(picture.height, view.height) << path;
        // The key is the colour of the first decoded pixel, so a keyed picture needs background in
        // that corner.
        const datagen::Rgb key = picture.pixels[0];
        int mismatches = 0;
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x) {
                const datagen::Rgb& p = picture.pixels[static_cast<size_t>(y * view.width + x)];
                // Surface rows are a pitch apart, which may be more than the width, and the pitch
                // is in bytes while pixels take two. With a pitch of 256 bytes, row 1 starts at
                // pixel 128 even if the picture is only 96 wide.
                bool transparent = view.pixels[y * view.pitchBytes / 2 + x] == view.colorKey;
                // Counts errors in both directions: artwork that turned transparent and background
                // that stayed visible. A total gives one message for a picture instead of one for
                // each pixel.
                if (transparent != (p == key)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << path;
    }

    // Refers to the host that ResetPlatform returns; the fixture does not own it.
    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
};

TEST_F(GeneratedDataLoads, EveryPictureLoadsAsABitmapSurfaceOfItsSize) {
    for (const PictureFile& picture : kPictures) {
        IDirectDrawSurface* surface = nullptr;
        ASSERT_TRUE(LoadBitmapSurface(picture.path, &surface, 1, 0)) << picture.path;
        ddraw::SurfaceView view;
        ASSERT_TRUE(ddraw::ViewOf(surface, view));
        EXPECT_EQ(view.width, picture.width) << picture.path;
        EXPECT_EQ(view.height, picture.height) << picture.path;
        // Pictures not marked as keyed are checked for size only, since their corner colour may
        // belong to the artwork.
        if (picture.keyed) ExpectKeyMatchesArtwork(picture.path, surface);
        surface->Release();
    }
}

// The title converts its second copy of the menu words to half intensity in place; no pixel of
// the words may turn into the key colour (black) and vanish from the dimmed word.
TEST_F(GeneratedDataLoads, MenuWordsKeepEveryPixelAtHalfIntensity) {
    IDirectDrawSurface* surface = nullptr;
    ASSERT_TRUE(LoadBitmapSurface("pic/title_word", &surface, 1, 0));
    ddraw::SurfaceView view;
    ASSERT_TRUE(ddraw::ViewOf(surface, view));
    const PixelFormatInfo& f = g_pixelFormat;
    // Halves each channel in place: shifting one bit further down than the channel's position
    // drops its lowest bit, and shifting back up restores the position. In a 5-bit channel 31
    // becomes 15 and 1 becomes 0, so a pixel with no channel above 1 turns black.
    auto half = [&](uint16_t p) {
        auto channel = [&](int mask, int shift) { return ((p & mask) >> (shift + 1)) << shift; };
        return static_cast<uint16_t>(channel(f.redMask, f.redShift) +
                                     channel(f.greenMask, f.greenShift) +
                                     channel(f.blueMask, f.blueShift));
    };
    int lost = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            uint16_t p = view.pixels[y * view.pitchBytes / 2 + x];
            // Pixels that already hold the key are background and do not count.
            if (p != view.colorKey && half(p) == view.colorKey) ++lost;
        }
    EXPECT_EQ(lost, 0);
    surface->Release();
}

TEST_F(GeneratedDataLoads, EveryTextureLoadsIntoATextureSurface) {
    for (int id = 0; id < 28; ++id) {
        // These are the two face icon sheets, pic/faceicon and pic/faceicon2.
        bool keyed = id == 8 || id == 27;
        IDirectDrawSurface* surface = nullptr;
        ASSERT_TRUE(ReadBmpTexture(kTextures[id], &surface, keyed ? 1 : 0)) << kTextures[id];
        ddraw::SurfaceView view;
        ASSERT_TRUE(ddraw::ViewOf(surface, view));
        EXPECT_TRUE(view.caps & DDSCAPS_TEXTURE) << kTextures[id];
        // A power of two shares no bit with the number below it: 128 & 127 is 0, while 100 & 99 is
        // 96.
        EXPECT_EQ(view.width & (view.width - 1), 0) << kTextures[id];
        EXPECT_EQ(view.height & (view.height - 1), 0) << kTextures[id];
        if (keyed) ExpectKeyMatchesArtwork(kTextures[id], surface);
        surface->Release();
    }
}

// The shipped options: normal difficulty, 640 x 480, shadows, filtering, light maps and sound.
TEST_F(GeneratedDataLoads, TheOptionsFileReadsAsShipped) {
    ASSERT_TRUE(LoadOptions());
    EXPECT_EQ(g_difficulty, 1);
    EXPECT_EQ(g_screenMode, 2);
    EXPECT_EQ(g_screenWidth, 640);
    EXPECT_EQ(g_screenHeight, 480);
    EXPECT_EQ(g_shadowType, 1);
    EXPECT_EQ(g_textureType, 1);
    EXPECT_EQ(g_lightmapOn, 1);
    EXPECT_EQ(g_soundOption, 1);
    // These globals outlive the test, so they are put back by hand; otherwise later tests in the
    // same process would start with the loaded options.
    g_difficulty = g_screenMode = g_shadowType = g_textureType = g_lightmapOn = g_soundOption = 0;
    g_screenWidth = 320;
    g_screenHeight = 240;
}

TEST_F(GeneratedDataLoads, EveryWaveLoadsAndIsHeardWhenPlayed) {
    g_soundOption = 1;
    ASSERT_TRUE(InitDirectSound(nullptr));
    ASSERT_TRUE(LoadWaves());
    // An empty list of message boxes shows that loading raised no error dialog.
    EXPECT_TRUE(host_->Boxes().empty());
    for (int id = 0; id < 25; ++id) {
        // Fatal, because the buffer is used through this pointer a few lines further down.
        ASSERT_NE(g_waveBuffers[id], nullptr) << "wave " << id;
        PlayWave(id);
        int peak = 0;
        // 2,205 frames are 50 ms at 44,100 a second, so a sound must be audible almost at once and
        // not merely somewhere in its length.
        for (int16_t s : host_->RenderAudio(2205))
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 1000) << "wave " << id << " is silent in its first 50 ms";
        g_waveBuffers[id]->Stop();
        // Renders another 50 ms after the stop and throws it away, so that nothing left of this
        // wave is measured as part of the next.
        host_->RenderAudio(2205);
    }
    ShutdownDirectSound();
    g_soundOption = 0;
}

// Every piece loads through the DirectMusic loader, and a repeated piece starts again exactly
// one whole piece later: the loop joins without a gap.
TEST_F(GeneratedDataLoads, EveryMidiFileLoadsAndARepeatJoinsAtItsEnd) {
    g_soundOption = 1;
    ASSERT_TRUE(InitDirectSound(nullptr));
    ASSERT_TRUE(InitDirectMusic());
    ASSERT_TRUE(LoadMidis());
    EXPECT_TRUE(host_->Boxes().empty());
    // Not fatal, so one run reports every piece that failed to load.
    for (int id = 0; id < 27; ++id)
        EXPECT_NE(g_musicSegments[id], nullptr) << "music " << id;

    // The game-over piece: 8 bars of 4/4 at 66 beats a minute, repeated.
    const double seconds = 32 * 60.0 / 66;
    // 32 beats at 66 a minute last about 29.09 s, which is 1,282,909 frames. The figure is worked
    // out from the score and not read from the file, so a change to the piece's tempo or length
    // must be made here as well.
    const auto length = static_cast<int64_t>(seconds * 44100);
    PlayMusic(2, 60000);
    // Renders in blocks of one second until at least a tenth of a second past the expected repeat.
    // That takes 30 blocks, or 1,323,000 frames, so the second start falls inside the rendered
    // stretch.
    for (int64_t rendered = 0; rendered < length + 4410; rendered += 44100)
        host_->RenderAudio(44100);
    std::vector<dmusic::PieceStart> starts = dmusic::TimelineOf(g_musicPerformance);
    // Fatal, because starts[1] is read below and exists only if the piece did repeat.
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0].frame, 0u);
    // Two frames of tolerance allow for rounding between ticks and frames; a gap of even one
    // millisecond, about 44 frames, would fail.
    EXPECT_NEAR(static_cast<double>(starts[1].frame), static_cast<double>(length), 2.0);
    // Shuts down in the reverse order of the start: music first, then sound.
    ShutdownDirectMusic();
    ShutdownDirectSound();
    g_soundOption = 0;
}

}  // namespace
