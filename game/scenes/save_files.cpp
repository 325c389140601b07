// Placeholder until this topic is built: the records keep what they hold; a save only puts the
// live record into its character's record.
#include "scenes/save_files.h"

#include <algorithm>

#include "scenes/character_select.h"

CharacterRecord g_characterRecords[4] = {};
CharacterRecord g_liveRecord = {};

void ReadSaveFiles() {}

void WriteSaveFiles() {
    g_characterRecords[std::clamp(g_playerCharacter, 0, 3)] = g_liveRecord;
}
