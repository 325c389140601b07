// The game's WAVE reader: the file is loaded into a sound buffer as at start-up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/options.h"
#include "engine/sound_effects.h"
#include "host/test/test_host.h"

namespace {

char g_folder[] = "/tmp/tollan-wave-fuzz-XXXXXX";

// The file lies in a folder of its own, removed when the program ends.
const std::string& ScratchFile() {
    static const std::string path = [] {
        if (!::mkdtemp(g_folder)) std::abort();
        std::atexit([] { ::rmdir(g_folder); });
        return std::string(g_folder) + "/t.wav";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ScratchFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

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
    std::remove(path.c_str());
    return 0;
}
