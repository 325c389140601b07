#pragma once
// Item use: the effect of the item the player chose in the ring menu.

// Carries out the pending item of the live record once and clears the request.
void ApplyItemEffect();
