/*
 * Reads integer settings from the options file into globals and derives the display size from the
 * screen mode. Sprite layout, HUD rectangles and the screen fade all scale by that size, so
 * LoadOptions has to run before any of them.
 */
#include "engine/options.h"

#include "win32/profile.h"

int g_difficulty = 0;
int g_screenMode = 0;
int g_shadowType = 0;
int g_textureType = 0;
int g_lightmapOn = 0;
int g_soundOption = 0;
int g_screenWidth = 0;
int g_screenHeight = 0;

namespace {

constexpr char kOptionFile[] = "dat/opt.dat";
constexpr char kOptionSection[] = "option";

struct DisplaySize {
    int width;
    int height;
};

constexpr DisplaySize kDisplaySizes[] = {{320, 240}, {480, 360}, {640, 480}, {800, 600}};

// A missing file or key reads as 0, the default passed here.
int ReadOption(const char* key) {
    return static_cast<int>(GetPrivateProfileIntA(kOptionSection, key, 0, kOptionFile));
}

}  // namespace

bool LoadOptions() {
    g_difficulty = ReadOption("difficulty");
    g_screenMode = ReadOption("screen");
    g_shadowType = ReadOption("shadowtype");
    g_textureType = ReadOption("texturetype");
    g_lightmapOn = ReadOption("lightmap");
    g_soundOption = ReadOption("sound");

    // The difficulty indexes tables and is taken as a modulus later: keep it in range.
    if (g_difficulty < 0 || g_difficulty > 2) g_difficulty = 0;

    g_screenWidth = 0;
    g_screenHeight = 0;
    // Mode 2, for example, gives 640 x 480; a mode outside the table leaves the size at 0 x 0.
    if (g_screenMode >= 0 && g_screenMode <= 3) {
        g_screenWidth = kDisplaySizes[g_screenMode].width;
        g_screenHeight = kDisplaySizes[g_screenMode].height;
    }
    return true;
}
