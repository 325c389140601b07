// The combo-file reader: the input is laid out as the three combo files (2,420 bytes each, the
// last taking the rest), read as a new game reads them, and every slot is then played back as a
// joint tap of X and Z asks for it. A playback must end within the 600 words of its record, and
// a name is drawn within its 20 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/text_font.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"
#include "run/run_state.h"

namespace {

void RemoveFiles() {
    for (const char* path : g_comboFilePaths)
        std::remove(path);
}

// Plays the selected combo with nothing pressed; aborts when it does not end by itself.
void PlayWhole() {
    Actor& player = g_actors[0];
    player = Actor{};
    g_comboPlayState = 1;
    for (int step = 0; step <= kComboInputCount; ++step) {
        player.inputHistory[0] = player.input;
        player.input = 0;
        PlayComboInput();
        if (g_comboPlayState == 0) return;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchFolder("combo", {"combo"}, RemoveFiles);
    for (int n = 0; n < kComboSlotCount; ++n) {
        const size_t begin = std::min(size, n * size_t{kComboFileBytes});
        const size_t end =
            n == kComboSlotCount - 1 ? size : std::min(size, (n + 1) * size_t{kComboFileBytes});
        fuzz::WriteInput(g_comboFilePaths[n], data + begin, end - begin);
    }
    host::InstallTestHost();
    for (ComboRecord& combo : g_combos)
        combo = {};
    if (!LoadComboFiles()) std::abort();
    for (int slot = 0; slot < kComboSlotCount; ++slot) {
        if (TextLength(g_combos[slot].name, kComboNameBytes) > kComboNameBytes) std::abort();
        g_selectedCombo = slot;
        PlayWhole();
    }
    g_selectedCombo = 0;
    return 0;
}
