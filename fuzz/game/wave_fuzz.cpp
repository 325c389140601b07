// The game's WAVE reader: the file is loaded into a sound buffer as at start-up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/options.h"
#include "engine/sound_effects.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::ScratchFile("wave", "t.wav");
    fuzz::WriteInput(path.c_str(), data, size);

    host::TestHost& host = host::InstallTestHost();
    g_soundOption = 1;
    if (!InitDirectSound(nullptr)) std::abort();
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    if (LoadWaveFile(path.c_str(), &buffer)) {
        g_waveBuffers[0] = buffer;
        PlayWave(0);
        host.RenderAudio(4096);
    }
    ShutdownDirectSound();
    return 0;
}
