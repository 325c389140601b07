#pragma once
// Character records and the save files.
#include <cstdint>

// One save file: 47 little-endian 32-bit values.
struct CharacterRecord {
    int32_t marker;  // lowest byte 6 in a valid record
    int32_t swordOwned[21];
    int32_t magicOwned[11];
    int32_t items[8];
    int32_t leftSword;
    int32_t rightSword;
    int32_t magicIndex;
    int32_t pendingItem;
    int32_t comboSlot;
    int32_t totalClearPoints;
};
static_assert(sizeof(CharacterRecord) == 188);

extern CharacterRecord g_characterRecords[4];
extern CharacterRecord g_liveRecord;

// Reads the four character records and the live record of the chosen character.
void ReadSaveFiles();
// Puts the live record into its character's record and writes the save files.
void WriteSaveFiles();
