#pragma once
// The state of the run that every topic reads: the characters' records and the one in play, the
// game mode and its switches, and the results of the run. It stands below every other folder of
// the game; the saves read and write the records, the title and the character select set the
// mode and the character, and the new game resets them.
#include <cstddef>
#include <cstdint>

// One character's progress, also the layout of its save file: 47 little-endian 32-bit values,
// numbered dword 0 to 46.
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

// The records of the four playable characters, and the live record of the one in play.
extern CharacterRecord g_characterRecords[kRecordCount];
extern CharacterRecord g_liveRecord;
// The playable character in play (PlayableCharacter).
extern int g_playerCharacter;
// The hit points each playable character keeps while another one is played.
extern int g_savedHp[4];
// The combo slot (0-2) combo playback uses, mirrored into the live record.
extern int g_selectedCombo;

// 1 while a practice run is played.
extern int g_practiceMode;
// The enemy kind (EnemyKind) the practice room spawns.
extern int32_t g_practiceEnemyKind;
// Free battle (F2, once unlocked): practice enemies attack too.
extern int g_freeBattle;
// First-person steering (F3, once unlocked); 0 = third person.
extern int g_firstPersonView;

// The results: the clock at the start of the story, its clear time, the enemies defeated in
// this run and the clear points it earned.
extern uint32_t g_storyStartTime;
extern uint32_t g_clearTimeMs;
extern int g_enemiesDefeated;
extern int g_clearPoints;
