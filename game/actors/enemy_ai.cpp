// Placeholder until this topic is built: enemies do not think yet.
#include "actors/enemy_ai.h"

int g_freeBattle = 0;

void UpdateEnemyAi(int) {}
