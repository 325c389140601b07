#include "actors/enemy_ai.h"

int g_freeBattle = 0;
