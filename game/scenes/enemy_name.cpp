// Placeholder until this topic is built: the gauge shows no name yet.
#include "scenes/enemy_name.h"

void DrawEnemyName(int) {}
