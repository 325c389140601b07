/*
 * Defines the run's shared records, mode switches and results, all zero at program start, with no
 * logic of its own.
 */
#include "run/run_state.h"

CharacterRecord g_characterRecords[kRecordCount] = {};
CharacterRecord g_liveRecord = {};
int g_playerCharacter = 0;
int g_savedHp[4] = {};
int g_selectedCombo = 0;

int g_practiceMode = 0;
int32_t g_practiceEnemyKind = 0;
int g_freeBattle = 0;
int g_firstPersonView = 0;

uint32_t g_storyStartTime = 0;
uint32_t g_clearTimeMs = 0;
int g_enemiesDefeated = 0;
int g_clearPoints = 0;
