#include "scenes/save_files.h"

CharacterRecord g_characterRecords[4] = {};
CharacterRecord g_liveRecord = {};
