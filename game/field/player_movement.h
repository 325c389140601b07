#pragma once
// Player movement.

// First-person steering (F3, once unlocked); 0 = third person.
extern int g_firstPersonView;
