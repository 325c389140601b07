#pragma once
// Recorded combos: recording, playback and the three combo files.

extern int g_comboRecordState;  // > 0 while a combo is recorded
extern int g_comboPlayState;    // > 0 while a combo is played back

// While a combo plays back, overwrites the player's input of this step.
void PlayComboInput();
// In practice mode, records the player's input into the selected combo.
void RecordComboInput();
// Reads the three combo files; false (after its box) when one cannot be read.
bool LoadComboFiles();
