#include "engine/resource_lists.h"

#include <iterator>

#include "engine/music.h"
#include "engine/sound_effects.h"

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
