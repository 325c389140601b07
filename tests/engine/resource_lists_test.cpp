// The numbered lists over the generated data set: HUD pictures, textures, waves and music.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/graphics_device.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/release_object.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "engine/textures.h"
#include "scenes/new_game.h"
#include "support/test_env.h"
#include "win32/com.h"

namespace {

namespace fs = std::filesystem;

class ResourceListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TOLLAN_DATA_DIR) / "pic/gauge")) {
            GTEST_SKIP() << "the generated data set is not built at " << TOLLAN_DATA_DIR;
        }
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 640;
        g_screenHeight = 480;
        g_soundOption = 1;
        // A copy, so that a test can take a file away.
        fs::copy(TOLLAN_DATA_DIR, scratch_.Path(), fs::copy_options::recursive);
    }
    void TearDown() override {
        for (HudPicture& picture : g_hudPictures)
            ReleaseObject(picture.surface);
        ShutdownDirectMusic();
        ShutdownDirectSound();
        ShutdownGraphics();
        g_soundOption = 0;
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
};

TEST_F(ResourceListsTest, HudPicturesTakeTheirPlacesOnTheDisplay) {
    ASSERT_TRUE(InitGraphics(nullptr));
    ASSERT_TRUE(LoadHudPictures());
    const struct {
        RECT source, destination;
    } expected[] = {
        {{0, 0, 320, 240}, {0, 0, 640, 480}},
        {{0, 0, 320, 128}, {0, 16, 640, 272}},
        {{0, 0, 96, 24}, {80, 0, 272, 48}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HudPicture& p = g_hudPictures[i];
        EXPECT_NE(p.surface, nullptr);
        EXPECT_EQ(p.source.right, expected[i].source.right);
        EXPECT_EQ(p.source.bottom, expected[i].source.bottom);
        EXPECT_EQ(p.destination.left, expected[i].destination.left);
        EXPECT_EQ(p.destination.top, expected[i].destination.top);
        EXPECT_EQ(p.destination.right, expected[i].destination.right);
        EXPECT_EQ(p.destination.bottom, expected[i].destination.bottom);
    }
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(ResourceListsTest, MissingGaugeFailsAfterTheGameOverPicture) {
    fs::remove(scratch_.Path() / "pic/gauge");
    ASSERT_TRUE(InitGraphics(nullptr));
    EXPECT_FALSE(LoadHudPictures());
    EXPECT_NE(g_hudPictures[0].surface, nullptr);
    EXPECT_EQ(g_hudPictures[2].surface, nullptr) << "later pictures are not loaded";
}

TEST_F(ResourceListsTest, EveryTextureLoads) {
    ASSERT_TRUE(InitGraphics(nullptr));
    EXPECT_TRUE(LoadTextures());
    for (int id = 0; id < 28; ++id) {
        EXPECT_NE(g_textures[id].texture, nullptr) << g_texturePaths[id];
        EXPECT_NE(g_textures[id].handle, 0u) << g_texturePaths[id];
    }
    for (int id = 28; id < kTextureSlotCount; ++id)
        EXPECT_EQ(g_textures[id].texture, nullptr);
    ReleaseGameResources();
}

TEST_F(ResourceListsTest, EveryWaveAndPieceOfTheDataSetLoads) {
    ASSERT_TRUE(InitDirectSound(nullptr));
    ASSERT_TRUE(InitDirectMusic());
    EXPECT_TRUE(LoadWaves());
    EXPECT_TRUE(LoadMidis());
    EXPECT_TRUE(host_->Boxes().empty());
    for (int id = 0; id < 25; ++id)
        EXPECT_NE(g_waveBuffers[id], nullptr) << g_wavePaths[id];
    for (int id = 0; id < 27; ++id)
        EXPECT_NE(g_musicSegments[id], nullptr) << g_midiPaths[id];
    // Every wave sounds from its start.
    for (int id = 0; id < 25; ++id) {
        SCOPED_TRACE(g_wavePaths[id]);
        PlayWave(id);
        std::vector<int16_t> out = host_->RenderAudio(2205);
        bool heard = false;
        for (int16_t s : out)
            heard = heard || s != 0;
        EXPECT_TRUE(heard);
        g_waveBuffers[id]->Stop();
        host_->RenderAudio(2000);
    }
}

}  // namespace
