// Placeholder until this topic is built: no enemy is spawned yet; the release is complete.
#include "actors/enemy_spawning.h"

#include "actors/actor.h"
#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"

void ReleaseActor(int slot) {
    if (slot < 0 || slot > 3) return;
    Actor& actor = g_actors[slot];
    if (!actor.active) return;
    for (IDirect3DRMFrame*& frame : actor.hitFrames)
        ReleaseObject(frame);
    if (actor.markerFrame && actor.markerMesh) actor.markerFrame->DeleteVisual(actor.markerMesh);
    ReleaseObject(actor.markerMesh);
    if (actor.markerFrame && g_actorParentFrame) g_actorParentFrame->DeleteChild(actor.markerFrame);
    ReleaseObject(actor.markerFrame);
    ReleaseObject(actor.animSet);
    if (actor.frame && g_actorParentFrame) g_actorParentFrame->DeleteChild(actor.frame);
    ReleaseObject(actor.frame);
    actor.animTime = 0;
    actor.action = kActIdle;
    actor.invulnTimer = 0;
    actor.active = 0;
}

bool SpawnEnemy(int, int, float, float, float) {
    return false;
}

bool SetEnemyStats(int, int) {
    return true;
}
