#pragma once
// Player movement: walking, dashing and steering of the player character.

// First-person steering (F3, once unlocked); 0 = third person.
extern int g_firstPersonView;

void ControlPlayerMovement();
