#pragma once
// Enemy spawning and stats, and the release of an actor slot.
#include "d3drm/d3drm.h"
#include "engine/resource_lists.h"

// The models of the 24 enemy kinds, then the radar marker of every enemy.
constexpr int kEnemyModelPathCount = 25;
constexpr int kEnemyMarkerModel = 24;
extern const char g_enemyModelPaths[kEnemyModelPathCount][kModelPathBytes];

// Puts an enemy of `kind` (EnemyKind) into slot `slot` (1-3) at (x, y, z) relative to the scene
// root; false at the first Retained Mode call that fails, with nothing of the new enemy left.
bool SpawnEnemy(int slot, int kind, float x, float y, float z);
// Gives the enemy in `slot` the stats of `kind`, adjusted for the difficulty, and puts its three
// hit-source frames in place; the record's frame and hit frames must exist.
bool SetEnemyStats(int slot, int kind);
// Releases the objects of slot `slot` and marks it inactive; an inactive slot is left alone.
void ReleaseActor(int slot);

// The number of the next generated frame name; never reset.
extern int g_animFrameNameCounter;
// Names the frame and every frame below it "AnimationFrame %d", children first.
void NameAnimationFrames(IDirect3DRMFrame* frame);
