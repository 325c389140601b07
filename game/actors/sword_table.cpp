#include "actors/sword_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "win32/win32.h"

SwordRecord g_swordTable[kSwordCount] = {};

namespace {

constexpr SwordRecord kNoSword = {};

// The skill motions character 0's move set plays; any other number reads as no skill.
bool IsSkillMotion(int32_t motion) {
    return (motion >= 14 && motion <= 17) || (motion >= 21 && motion <= 24) ||
           (motion >= 27 && motion <= 32) || motion == 36;
}

float CheckedAmount(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1000.0f ? value : 0.0f;
}

// A record read from the file is used as it is only where its numbers index the game's tables
// and place its models within reason; anything else reads as the zeroed record would.
void ValidateSwordRecord(SwordRecord& sword) {
    sword.powerA = CheckedAmount(sword.powerA);
    sword.powerB = CheckedAmount(sword.powerB);
    sword.bladeLength = CheckedAmount(sword.bladeLength);
    if (sword.element < 0 || sword.element > 4) sword.element = 0;
    if (!IsSkillMotion(sword.leftSkillMotion)) {
        sword.leftSkillMotion = 0;
        sword.leftSkillStart = 0;
    }
    if (!IsSkillMotion(sword.rightSkillMotion)) {
        sword.rightSkillMotion = 0;
        sword.rightSkillStart = 0;
    }
    if (!std::isfinite(sword.leftSkillStart)) sword.leftSkillStart = 0;
    if (!std::isfinite(sword.rightSkillStart)) sword.rightSkillStart = 0;
}

// A short or out-of-range table plays on with swords of no power, which the player cannot tell
// from a missing table: the log says so.
void ReportBrokenTable(DWORD bytesRead, int changedSwords) {
    char line[160];
    if (bytesRead < sizeof g_swordTable) {
        std::snprintf(line, sizeof line,
                      "dat/swd.dat: holds %lu of its %zu bytes; the swords it lacks have no power",
                      static_cast<unsigned long>(bytesRead), sizeof g_swordTable);
    } else {
        std::snprintf(line, sizeof line,
                      "dat/swd.dat: %d swords hold values out of range; those values read as 0",
                      changedSwords);
    }
    OutputDebugStringA(line);
}

}  // namespace

const SwordRecord& SwordAt(int index) {
    return index >= 0 && index < kSwordCount ? g_swordTable[index] : kNoSword;
}

bool LoadSwordTable() {
    for (SwordRecord& sword : g_swordTable)
        sword = {};
    HANDLE file = CreateFileA("dat/swd.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    DWORD read = 0;
    if (ok) {
        ok = ReadFile(file, g_swordTable, sizeof g_swordTable, &read, nullptr) != 0;
        CloseHandle(file);
    }
    if (!ok) MessageBoxA(nullptr, "読み込み失敗", "", MB_TOPMOST);
    int changed = 0;
    for (SwordRecord& sword : g_swordTable) {
        const SwordRecord asRead = sword;
        ValidateSwordRecord(sword);
        if (std::memcmp(&asRead, &sword, sizeof sword) != 0) ++changed;
    }
    if (ok && (read < sizeof g_swordTable || changed > 0)) ReportBrokenTable(read, changed);
    return true;
}
