// The sword table "dat/swd.dat" read and checked as at start-up: whatever the file holds, every
// number that indexes a table or places a model comes out in its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "actors/sword_table.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {

constexpr char kPath[] = "dat/swd.dat";

void RemoveFiles() {
    std::remove(kPath);
}

bool Sensible(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1000.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchFolder("sword-table", {"dat"}, RemoveFiles);
    fuzz::WriteInput(kPath, data, size);
    host::InstallTestHost();
    LoadSwordTable();
    for (const SwordRecord& sword : g_swordTable) {
        const bool ok = Sensible(sword.powerA) && Sensible(sword.powerB) &&
                        Sensible(sword.bladeLength) && sword.element >= 0 && sword.element <= 4 &&
                        sword.leftSkillMotion >= 0 && sword.leftSkillMotion <= 36 &&
                        sword.rightSkillMotion >= 0 && sword.rightSkillMotion <= 36 &&
                        std::isfinite(sword.leftSkillStart) && std::isfinite(sword.rightSkillStart);
        if (!ok) std::abort();
    }
    return 0;
}
