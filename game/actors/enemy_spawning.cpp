#include "actors/enemy_spawning.h"

#include <cstdio>

#include "actors/actor.h"
#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/release_object.h"
#include "engine/scene_root.h"

int g_animFrameNameCounter = 0;

const char g_enemyModelPaths[kEnemyModelPathCount][kModelPathBytes] = {
    "obj/chr/zombie",     "obj/chr/zombie2",  "obj/chr/Dullahan",   "obj/chr/Death",
    "obj/chr/Death2",     "obj/chr/Death3",   "obj/chr/knight",     "obj/chr/z_knight",
    "obj/chr/ogre",       "obj/chr/minotaur", "obj/chr/z_minotaur", "obj/chr/beast",
    "obj/chr/hunter2",    "obj/chr/vice2",    "obj/chr/dark2",      "obj/chr/mystery2",
    "obj/chr/holy",       "obj/chr/satan",    "obj/chr/baska",      "obj/chr/dorn",
    "obj/chr/prince",     "obj/chr/prince2",  "obj/chr/prince3",    "obj/chr/prince4",
    "obj/chr/Icon_enemy",
};

namespace {

struct EnemyStats {
    float speed;
    float sightRange;
    float radius;
    int hp;
    int attack;
    int defence;
    int canKnockDown, canBlowBack, canLaunch, canStun;
    int resist[4];  // fire, thunder, ice, holy
    int aiType;
    float hitZ[3];
};

// Knight, vice2 and baska see as far as their nearest relatives: z_knight, dark2, and satan and
// dorn on either side of baska.
constexpr EnemyStats kEnemyStats[kEnemyModelPathCount - 1] = {
    {0.01f, 10, 0.8f, 110, 5, 3, 1, 1, 1, 1, {200, 150, 150, 200}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.02f, 10, 0.8f, 120, 5, 3, 1, 1, 1, 1, {200, 150, 150, 200}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.05f, 12, 0.8f, 160, 11, 6, 1, 1, 1, 1, {80, 150, 80, 80}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.09f, 12, 0.8f, 100, 10, 2, 1, 1, 1, 1, {150, 80, 60, 150}, 1, {-1.5f, -1.5f, -1.5f}},
    {0.09f, 12, 0.8f, 100, 6, 9, 1, 1, 1, 1, {400, 80, 0, 130}, 1, {-1.5f, -1.5f, -1.5f}},
    {0.09f, 12, 0.8f, 130, 7, 9, 1, 1, 1, 1, {0, 80, 400, 130}, 1, {-1.5f, -1.5f, -1.5f}},
    {0.05f, 8, 0.8f, 100, 8, 15, 1, 1, 1, 1, {150, 250, 150, 150}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.05f, 8, 0.8f, 140, 8, 15, 1, 1, 1, 1, {300, 200, 150, 300}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.08f, 10, 0.8f, 180, 15, 8, 1, 1, 1, 1, {120, 120, 120, 200}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.04f, 8, 1.5f, 500, 18, 0, 0, 0, 0, 1, {80, 80, 80, 150}, 2, {-2, -2, -2}},
    {0.04f, 8, 1.5f, 1000, 20, 0, 0, 0, 0, 1, {400, 50, 50, 400}, 2, {-2, -2, -2}},
    {0.05f, 12, 2, 1000, 20, 0, 0, 0, 0, 1, {120, 120, 200, 200}, 2, {-2.5f, -2.5f, -2.5f}},
    {0.08f, 12, 0.8f, 900, 20, 6, 1, 1, 1, 0, {120, 120, 120, 120}, 4, {-2, -2, 0}},
    {0.06f, 12, 1.5f, 700, 20, 7, 0, 0, 0, 0, {130, 130, 130, 200}, 4, {-2.5f, -2.5f, -2.5f}},
    {0.06f, 12, 1.5f, 800, 20, 7, 0, 0, 0, 0, {130, 130, 130, 200}, 4, {-2.5f, -2.5f, -2.5f}},
    {0.08f, 8, 1, 700, 16, 5, 1, 1, 1, 1, {130, 130, 130, 200}, 0, {-1.5f, -1.5f, -1.5f}},
    {0.06f, 12, 1, 400, 15, 8, 1, 1, 1, 0, {80, 50, 80, 0}, 4, {-2, -2, -2}},
    {0.08f, 12, 0.8f, 1000, 10, 5, 1, 1, 1, 0, {130, 130, 130, 200}, 4, {-1.5f, -1.5f, -1.5f}},
    {0.06f, 12, 1.25f, 700, 15, 5, 1, 0, 1, 0, {80, 80, 80, 80}, 4, {-2, -2, -2}},
    {0.08f, 12, 0.8f, 800, 10, 5, 1, 1, 1, 0, {80, 80, 80, 60}, 4, {-1.5f, -1.5f, -1.5f}},
    {0.1f, 12, 0.8f, 700, 20, 6, 1, 1, 1, 1, {120, 120, 120, 150}, 0, {-2, -2, 0}},
    {0.12f, 12, 1, 900, 20, 4, 1, 1, 1, 1, {120, 120, 120, 200}, 4, {-2, -2, -2}},
    {0.06f, 10, 1.5f, 1000, 30, 0, 0, 0, 0, 0, {80, 80, 80, 200}, 4, {0, -1.5f, 0}},
    {0.15f, 10, 0.8f, 1000, 30, 3, 1, 1, 1, 0, {80, 80, 80, 80}, 5, {0, -1.5f, 0}},
};

constexpr int kEnemyKinds = kEnemyModelPathCount - 1;

bool IsEnemySlot(int slot) {
    return slot >= 1 && slot <= 3;
}

// Releases whatever objects the record holds, in the order they hang on each other.
void ReleaseActorObjects(Actor& actor) {
    for (IDirect3DRMFrame*& hit : actor.hitFrames) {
        if (hit && actor.frame) actor.frame->DeleteChild(hit);
        ReleaseObject(hit);
    }
    if (actor.markerFrame && actor.markerMesh) actor.markerFrame->DeleteVisual(actor.markerMesh);
    ReleaseObject(actor.markerMesh);
    if (actor.markerFrame && g_actorParentFrame) g_actorParentFrame->DeleteChild(actor.markerFrame);
    ReleaseObject(actor.markerFrame);
    ReleaseObject(actor.animSet);
    if (actor.frame && g_actorParentFrame) g_actorParentFrame->DeleteChild(actor.frame);
    ReleaseObject(actor.frame);
}

bool CreateChildFrame(IDirect3DRMFrame* parent, IDirect3DRMFrame*& frame) {
    IDirect3DRMFrame2* created = nullptr;
    if (FAILED(g_d3drm->CreateFrame(parent, &created))) return false;
    frame = created;
    return true;
}

bool LoadEnemyModel(Actor& enemy, int kind) {
    if (!CreateChildFrame(g_actorParentFrame, enemy.frame)) return false;
    if (FAILED(g_d3drm->CreateAnimationSet(&enemy.animSet))) return false;
    return SUCCEEDED(enemy.animSet->Load(const_cast<char*>(g_enemyModelPaths[kind]), nullptr, 0,
                                         nullptr, nullptr, enemy.frame));
}

bool CreateHitFrames(Actor& enemy) {
    for (IDirect3DRMFrame*& hit : enemy.hitFrames)
        if (!CreateChildFrame(enemy.frame, hit)) return false;
    return true;
}

void PlaceEnemy(Actor& enemy, float x, float y, float z) {
    enemy.fallTime = 0;
    enemy.riseSpeed = 0;
    enemy.baseHeight = y;
    enemy.groundHeight = y;
    enemy.frame->SetPosition(g_sceneFrame, x, y, z);
    enemy.frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
    enemy.frame->GetPosition(g_sceneFrame, &enemy.pos);
    enemy.prevPos = enemy.pos;
}

bool CreateMarker(Actor& enemy) {
    if (!CreateChildFrame(g_actorParentFrame, enemy.markerFrame)) return false;
    IDirect3DRMMeshBuilder2* mesh = nullptr;
    if (FAILED(g_d3drm->CreateMeshBuilder(&mesh))) return false;
    enemy.markerMesh = mesh;
    if (FAILED(mesh->Load(const_cast<char*>(g_enemyModelPaths[kEnemyMarkerModel]), nullptr, 0,
                          nullptr, nullptr)))
        return false;
    return SUCCEEDED(enemy.markerFrame->AddVisual(mesh));
}

bool BuildEnemy(Actor& enemy, int slot, int kind, float x, float y, float z) {
    if (!LoadEnemyModel(enemy, kind) || !CreateHitFrames(enemy)) return false;
    NameAnimationFrames(enemy.frame);
    PlaceEnemy(enemy, x, y, z);
    if (!CreateMarker(enemy)) return false;
    SetEnemyStats(slot, kind);
    return true;
}

}  // namespace

void ReleaseActor(int slot) {
    if (slot < 0 || slot > 3) return;
    Actor& actor = g_actors[slot];
    if (!actor.active) return;
    ReleaseActorObjects(actor);
    actor.animTime = 0;
    actor.action = kActIdle;
    actor.invulnTimer = 0;
    actor.active = 0;
}

bool SpawnEnemy(int slot, int kind, float x, float y, float z) {
    if (!IsEnemySlot(slot) || kind < 0 || kind >= kEnemyKinds) return false;
    // Without the scene (before the graphics start or after the common shutdown) nothing can be
    // made.
    if (!g_d3drm || !g_actorParentFrame) return false;
    ReleaseActor(slot);
    Actor& enemy = g_actors[slot];
    // An inactive record can still hold the objects of an earlier spawn that failed.
    ReleaseActorObjects(enemy);
    if (!BuildEnemy(enemy, slot, kind, x, y, z)) {
        ReleaseActorObjects(enemy);
        return false;
    }
    enemy.animTime = 1.0f;
    enemy.action = kActIdle;
    enemy.slot = slot;
    enemy.active = 1;
    return true;
}

bool SetEnemyStats(int slot, int kind) {
    if (!IsEnemySlot(slot) || kind < 0 || kind >= kEnemyKinds) return true;
    Actor& enemy = g_actors[slot];
    const EnemyStats& stats = kEnemyStats[kind];
    enemy.kind = kind;
    enemy.speed = stats.speed;
    enemy.sightRange = stats.sightRange;
    enemy.radius = stats.radius;
    enemy.maxHp = enemy.hp = stats.hp;
    enemy.attack = stats.attack;
    enemy.defence = stats.defence;
    enemy.canKnockDown = stats.canKnockDown;
    enemy.canBlowBack = stats.canBlowBack;
    enemy.canLaunch = stats.canLaunch;
    enemy.canStun = stats.canStun;
    for (int i = 0; i < 4; ++i)
        enemy.resist[i] = stats.resist[i];
    enemy.aiType = stats.aiType;
    for (int i = 0; i < 3; ++i)
        if (enemy.frame && enemy.hitFrames[i])
            enemy.hitFrames[i]->SetPosition(enemy.frame, 0, 1, stats.hitZ[i]);
    if (g_difficulty == 1) {
        enemy.attack += 2;
        enemy.maxHp = enemy.hp = static_cast<int>(enemy.maxHp * 1.5);
    } else if (g_difficulty == 2) {
        enemy.attack += 4;
        enemy.maxHp = enemy.hp = enemy.maxHp * 2;
    }
    return true;
}

void NameAnimationFrames(IDirect3DRMFrame* frame) {
    LPDIRECT3DRMFRAMEARRAY children = nullptr;
    if (SUCCEEDED(frame->GetChildren(&children))) {
        for (DWORD i = 0; i < children->GetSize(); ++i) {
            LPDIRECT3DRMFRAME child = nullptr;
            if (FAILED(children->GetElement(i, &child))) continue;
            IDirect3DRMFrame2* child2 = nullptr;
            if (SUCCEEDED(child->QueryInterface(IID_IDirect3DRMFrame2,
                                                reinterpret_cast<void**>(&child2)))) {
                NameAnimationFrames(child2);
                child2->Release();
            }
            child->Release();
        }
        children->Release();
    }
    char name[32];
    std::snprintf(name, sizeof name, "AnimationFrame %d", g_animFrameNameCounter);
    frame->SetName(name);
    g_animFrameNameCounter += 1;
}
