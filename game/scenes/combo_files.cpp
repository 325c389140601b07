// Placeholder until this topic is built: no combo is recorded or played.
#include "scenes/combo_files.h"

ComboRecord g_combos[kComboSlotCount] = {};
int g_comboRecordState = 0;
int g_comboPlayState = 0;

void PlayComboInput() {}
void RecordComboInput() {}
bool LoadComboFiles() {
    return true;
}
