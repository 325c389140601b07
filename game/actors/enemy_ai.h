#pragma once
// Enemy AI.

// Free battle (F2, once unlocked): practice enemies attack too.
extern int g_freeBattle;
