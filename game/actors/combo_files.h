#pragma once
// Recorded combos: recording, playback and the three combo files.
#include <cstdint>

constexpr int kComboSlotCount = 3;
constexpr int kComboNameBytes = 20;
constexpr int kComboInputCount = 600;

// One recorded combo, also the layout of its file: a name of at most 8 double-byte characters,
// NUL-padded (a file may hold one without its NUL), and one input mask per field step.
struct ComboRecord {
    char name[kComboNameBytes];
    int32_t input[kComboInputCount];
};
static_assert(sizeof(ComboRecord) == 2420);

constexpr int kComboFileBytes = sizeof(ComboRecord);

extern ComboRecord g_combos[kComboSlotCount];
// The files of slots 0-2; the folder is not created by the game.
extern const char* const g_comboFilePaths[kComboSlotCount];

// Recording: 0 idle, 1 start, 2 waiting for the first X or Z, 3 recording.
extern int g_comboRecordState;
// Playback: 0 idle, 1 requested (by the joint tap of X and Z), 2 playing.
extern int g_comboPlayState;

// The combo of g_selectedCombo (slot 0 for a value outside 0-2).
ComboRecord& SelectedCombo();

// At the start of every field step: starts a requested playback with its escape move, and while
// a combo plays back, replaces the player's input of this step with the next recorded word.
void PlayComboInput();
// In practice mode, after PlayComboInput: records the player's input into the selected combo.
void RecordComboInput();
// Reads the three combo files over the records; false (after its box) when one cannot be read,
// and the later slots are then not read.
bool LoadComboFiles();
// Writes the selected combo's file, replaced whole or left as it was; false (after its box) when
// it cannot be written.
bool SaveComboFile();
// Removes the temporary files that a combo save cut off by a crash or a power cut left behind;
// at start-up and before every combo save.
void RemoveUnfinishedComboFiles();
