// Placeholder until this topic is built: no button starts an attack.
#include "actors/attack_input.h"

int g_holdCounterX = 0;
int g_holdCounterZ = 0;

void UpdateAttackInput(Actor*) {}
