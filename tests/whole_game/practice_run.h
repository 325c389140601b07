#pragma once
// Helpers of the practice run: the save files of a player who has unlocked every character and
// enough practice enemies, and the bytes a combo's file holds.
#include <cstdint>
#include <string>

#include "actors/combo_files.h"
#include "run/run_state.h"
#include "scenes/save_files.h"
#include "support/game_driver.h"

namespace wholegame {

// Total clear points that unlock the practice enemies up to the holy knight.
constexpr int32_t kUnlockedClearPoints = 20000;

// As GameOptions::beforeStart: writes the four save files through the game, characters 2 and 3
// unlocked, then leaves the records as at program start for the game to read them back.
inline void WriteUnlockedSaves(const testenv::ScratchDir&, host::TestHost&) {
    for (int record = 0; record < kRecordCount; ++record)
        ResetCharRecord(record);
    g_characterRecords[2].swordOwned[0] = 1;
    g_characterRecords[3].swordOwned[0] = 1;
    g_playerCharacter = 0;
    g_liveRecord = g_characterRecords[0];
    g_liveRecord.totalClearPoints = kUnlockedClearPoints;
    WriteSaveFiles();
    g_liveRecord = CharacterRecord{};
    for (CharacterRecord& record : g_characterRecords)
        record = CharacterRecord{};
}

// A combo's file: its name, then every input word in little-endian order.
inline std::string ComboFileBytes(const ComboRecord& combo) {
    std::string bytes(combo.name, kComboNameBytes);
    for (int32_t word : combo.input)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>(static_cast<uint32_t>(word) >> (8 * b)));
    return bytes;
}

}  // namespace wholegame
