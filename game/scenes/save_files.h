#pragma once
// Character records and the save files: the four records of the playable characters, the live
// record of the one in play, the unlock flags kept in a protected form in the files, and the
// imports from the save files of older versions of the game.
#include <cstddef>
#include <cstdint>

// One save file: 47 little-endian 32-bit values, numbered dword 0 to 46.
struct CharacterRecord {
    int32_t marker;            // lowest byte 6 in a valid record
    int32_t swordOwned[21];    // dwords 1-21; in records 2 and 3 dword 1 is the unlock flag
    int32_t magicOwned[11];    // dwords 22-32
    int32_t items[8];          // dwords 33-40, an ItemCode or 0
    int32_t leftSword;         // 41
    int32_t rightSword;        // 42
    int32_t magicIndex;        // 43
    int32_t pendingItem;       // 44, the ItemCode being used
    int32_t comboSlot;         // 45, 0-2
    int32_t totalClearPoints;  // 46, 0-50,000, the same in all four records after a save
};
static_assert(sizeof(CharacterRecord) == 188);

constexpr int kRecordCount = 4;
constexpr int kRecordDwords = 47;
constexpr size_t kRecordBytes = sizeof(CharacterRecord);
constexpr int kMaxTotalClearPoints = 50000;

// An unlock flag kept in a file as a check constant of its own: read as set only when the stored
// value equals the constant exactly. In memory it is 0 or 1.
struct StoredFlag {
    int record;  // the record (or, for the older files, the file of the pair)
    int dword;
    uint32_t constant;
};

// The 15 unlock flags of the four records.
extern const StoredFlag g_storedFlags[15];
// The six flags of the two files of the last older version (files 0 and 1 of the pair).
extern const StoredFlag g_olderStoredFlags[6];

extern CharacterRecord g_characterRecords[kRecordCount];
extern CharacterRecord g_liveRecord;

// The save files of the four records, in record order.
extern const char* const g_saveFilePaths[kRecordCount];

// Reads the four files, makes every record valid and loads the live record of
// g_playerCharacter; with a total of 12,000 carried over from a game of this program run, also
// imports the older save files.
void ReadSaveFiles();
// Puts the live record into its character's record, its total into all four, and writes the
// four files, each replaced whole or left as it was.
void WriteSaveFiles();
// The player's hit points and the live record from the chosen character's.
void LoadCurrentCharRecord();
// The default record `record` (0-3) starts with.
void ResetCharRecord(int record);

void ImportSaveItm01();
void ImportSaveItm02();
void ImportSaveItm03();
void ImportSaveItm04();
void ImportSaveItm05();
