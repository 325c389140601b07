#include "engine/resource_lists.h"

#include <cstdio>
#include <iterator>

#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/sound_effects.h"
#include "engine/textures.h"
#include "win32/debug_output.h"

HudPicture g_hudPictures[5] = {};

const char* const g_wavePaths[25] = {
    "wave/Lattack.wav", "wave/Rattack.wav", "wave/swing.wav",   "wave/down.wav",  "wave/churge.wav",
    "wave/attack.wav",  "wave/fire.wav",    "wave/thunder.wav", "wave/sword.wav", "wave/cursor.wav",
    "wave/select.wav",  "wave/meteo.wav",   "wave/bomb.wav",    "wave/item.wav",  "wave/door.wav",
    "wave/heal.wav",    "wave/step.wav",    "wave/step2.wav",   "wave/piko.wav",  "wave/shout.wav",
    "wave/lost.wav",    "wave/warp.wav",    "wave/bird.wav",    "wave/boss.wav",  "wave/heart.wav",
};

const char* const g_midiPaths[27] = {
    "midi/openning.mid", "midi/practice.mid", "midi/gameover.mid",  "midi/staff.mid",
    "midi/memory.mid",   "midi/memory2.mid",  "midi/darkworld.mid", "midi/boss1.mid",
    "midi/boss2.mid",    "midi/boss3.mid",    "midi/boss4.mid",     "midi/boss5.mid",
    "midi/boss6.mid",    "midi/boss7.mid",    "midi/event1.mid",    "midi/event2.mid",
    "midi/event3.mid",   "midi/event4.mid",   "midi/event5.mid",    "midi/event6.mid",
    "midi/event7.mid",   "midi/event8.mid",   "midi/event9.mid",    "midi/event10.mid",
    "midi/event11.mid",  "midi/event12.mid",  "midi/event13.mid",
};

const char* const g_texturePaths[28] = {
    "pic/gauge_pow", "pic/gauge_pow2", "pic/gauge_hp",  "pic/word",     "pic/figure",
    "pic/complete",  "pic/red",        "pic/window",    "pic/faceicon", "pic/shadow",
    "pic/attack",    "pic/power",      "pic/sword",     "pic/impact",   "pic/smoke",
    "pic/fire",      "pic/thunder",    "pic/ice",       "pic/holy",     "pic/fire2",
    "pic/thunder2",  "pic/ice2",       "pic/holy2",     "pic/wind",     "pic/ring",
    "pic/flash",     "pic/blood",      "pic/faceicon2",
};

namespace {

struct HudLayout {
    const char* path;
    RECT source;
    // Destination on the 320 x 240 design screen, scaled to the display.
    RECT design;
};

constexpr HudLayout kHudLayouts[] = {
    {"pic/gameover", {0, 0, 320, 240}, {0, 0, 320, 240}},
    {"pic/gauge", {0, 0, 320, 128}, {0, 8, 320, 136}},
    {"pic/words", {0, 0, 96, 24}, {40, 0, 136, 24}},
};

RECT ScaleToScreen(const RECT& design) {
    return {design.left * g_screenWidth / 320, design.top * g_screenHeight / 240,
            design.right * g_screenWidth / 320, design.bottom * g_screenHeight / 240};
}

bool HasColourKey(int id) {
    return id == kTexFaceicon || id == kTexFaceicon2;
}

}  // namespace

bool LoadHudPictures() {
    for (size_t i = 0; i < std::size(kHudLayouts); ++i) {
        const HudLayout& layout = kHudLayouts[i];
        HudPicture& picture = g_hudPictures[i];
        if (!LoadBitmapSurface(layout.path, &picture.surface, TRUE, FALSE)) return false;
        picture.source = layout.source;
        picture.destination = ScaleToScreen(layout.design);
    }
    return true;
}

bool LoadTextures() {
    for (int id = 0; id < static_cast<int>(std::size(g_texturePaths)); ++id) {
        if (!LoadTexture(g_texturePaths[id], g_d3dDevice, g_textures[id],
                         HasColourKey(id) ? TRUE : FALSE)) {
            // The game goes on without the texture; only the log tells why the effects are plain.
            char line[96];
            std::snprintf(line, sizeof line, "%s: not loaded as a texture; what it covers is plain",
                          g_texturePaths[id]);
            OutputDebugStringA(line);
        }
    }
    return true;
}

bool LoadWaves() {
    for (int id = 0; id < static_cast<int>(std::size(g_wavePaths)); ++id) {
        if (!LoadWaveFile(g_wavePaths[id], &g_waveBuffers[id]) && g_waveBufferFailed) return false;
    }
    return true;
}

bool LoadMidis() {
    for (int id = 0; id < static_cast<int>(std::size(g_midiPaths)); ++id) {
        if (!LoadMidiSegment(&g_musicSegments[id], g_midiPaths[id])) return false;
    }
    return true;
}
