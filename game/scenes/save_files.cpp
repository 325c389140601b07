// Placeholder until this topic is built: the records keep what they hold.
#include "scenes/save_files.h"

CharacterRecord g_characterRecords[4] = {};
CharacterRecord g_liveRecord = {};

void ReadSaveFiles() {}
