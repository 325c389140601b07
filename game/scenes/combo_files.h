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

extern ComboRecord g_combos[kComboSlotCount];

extern int g_comboRecordState;  // > 0 while a combo is recorded
extern int g_comboPlayState;    // > 0 while a combo is played back

// While a combo plays back, overwrites the player's input of this step.
void PlayComboInput();
// In practice mode, records the player's input into the selected combo.
void RecordComboInput();
// Reads the three combo files; false (after its box) when one cannot be read.
bool LoadComboFiles();
