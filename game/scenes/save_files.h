#pragma once
// The save files of the character records (run/run_state.h): the four files read and written
// whole, the unlock flags kept in a protected form in them, and the imports from the save files of
// older versions of the game.
#include <cstdint>

#include "run/run_state.h"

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

// The save files of the four records, in record order.
extern const char* const g_saveFilePaths[kRecordCount];

// Reads the four files, makes every record valid and loads the live record of
// g_playerCharacter; with a total of 12,000 carried over from a game of this program run, also
// imports the older save files.
void ReadSaveFiles();
// Puts the live record into its character's record, its total into all four, and writes the
// four files: all written and on the disk before they replace the old ones together; a failure
// leaves the old files as they were.
void WriteSaveFiles();
// Removes the temporary files that a save cut off by a crash or a power cut left behind; at
// start-up and before every save.
void RemoveUnfinishedSaveFiles();
// The player's hit points and the live record from the chosen character's.
void LoadCurrentCharRecord();
// The default record `record` (0-3) starts with.
void ResetCharRecord(int record);

void ImportSaveItm01();
void ImportSaveItm02();
void ImportSaveItm03();
void ImportSaveItm04();
void ImportSaveItm05();
