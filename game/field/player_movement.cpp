#include "field/player_movement.h"

int g_firstPersonView = 0;

void ControlPlayerMovement() {}
