#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/options.h"
#include "support/test_env.h"

namespace {

struct Expected {
    int difficulty, screenMode, shadowType, textureType, lightmap, sound, width, height;
};

TEST(Options, ReadsTheOptionFileLikeWindows) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file at all
        Expected expected;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, {0, 0, 0, 0, 0, 0, 320, 240}},
        {"missing keys", "[option]\n", {0, 0, 0, 0, 0, 0, 320, 240}},
        {"other section", "[options]\nscreen=2\n", {0, 0, 0, 0, 0, 0, 320, 240}},
        {"shipped file",
         "[option]\ndifficulty=1\nscreen=2\nshadowtype=1\ntexturetype=1\nlightmap=1\nsound=1\n",
         {1, 2, 1, 1, 1, 1, 640, 480}},
        {"sound 2 and texturetype 5",
         "[option]\nsound=2\ntexturetype=5\n",
         {0, 0, 0, 5, 0, 2, 320, 240}},
        {"screen 1", "[option]\nscreen=1\n", {0, 1, 0, 0, 0, 0, 480, 360}},
        {"screen 3", "[option]\nscreen=3\n", {0, 3, 0, 0, 0, 0, 800, 600}},
        {"screen 7", "[option]\nscreen=7\n", {0, 7, 0, 0, 0, 0, 0, 0}},
        {"screen -1", "[option]\nscreen=-1\n", {0, -1, 0, 0, 0, 0, 0, 0}},
        {"difficulty -1", "[option]\ndifficulty=-1\n", {0, 0, 0, 0, 0, 0, 320, 240}},
        {"difficulty 9", "[option]\ndifficulty=9\n", {0, 0, 0, 0, 0, 0, 320, 240}},
        {"difficulty 2", "[option]\ndifficulty=2\n", {2, 0, 0, 0, 0, 0, 320, 240}},
        {"spaces, case and CRLF",
         "; comment\r\n  [ Option ]  \r\n  SCREEN =  3 \r\n Sound\t= 1\r\n",
         {0, 3, 0, 0, 0, 1, 800, 600}},
        {"digits then text", "[option]\nscreen=2x\nlightmap=abc\n", {0, 2, 0, 0, 0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ResetPlatform();
        testenv::ScratchDir dir;
        if (c.file) dir.Write("dat/opt.dat", *c.file);
        EXPECT_TRUE(LoadOptions());
        EXPECT_EQ(g_difficulty, c.expected.difficulty);
        EXPECT_EQ(g_screenMode, c.expected.screenMode);
        EXPECT_EQ(g_shadowType, c.expected.shadowType);
        EXPECT_EQ(g_textureType, c.expected.textureType);
        EXPECT_EQ(g_lightmapOn, c.expected.lightmap);
        EXPECT_EQ(g_soundOption, c.expected.sound);
        EXPECT_EQ(g_screenWidth, c.expected.width);
        EXPECT_EQ(g_screenHeight, c.expected.height);
    }
}

}  // namespace
