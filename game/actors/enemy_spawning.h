#pragma once
// Enemy spawning and stats, and the release of an actor slot.

// Puts an enemy of `kind` (EnemyKind) into slot `slot` (1-3) at (x, y, z) relative to the scene
// root; false at the first Retained Mode call that fails.
bool SpawnEnemy(int slot, int kind, float x, float y, float z);
// Gives the enemy in `slot` the stats of `kind`.
bool SetEnemyStats(int slot, int kind);
// Releases the objects of slot `slot` and marks it inactive; an inactive slot is left alone.
void ReleaseActor(int slot);
