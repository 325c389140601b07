#pragma once
// Player movement: walking, dashing and steering of the player character.

void ControlPlayerMovement();
