#pragma once
// The four fighters on screen: slot 0 the player, slots 1-3 the enemies of the room.
#include <cstdint>

#include "d3d/d3d.h"

struct IDirect3DRMFrame;
struct IDirect3DRMAnimationSet;
struct IDirect3DRMMeshBuilder;

enum ActionState : int {
    kActIdle = 0,
    kActWalk = 1,
    kActDash = 2,
    kActFlinch = 3,
    kActStagger = 4,
    kActKnockdown = 5,
    kActHeavyHit = 6,
    kActBlowback = 7,
    kActLaunched = 8,
    kActStunned = 9,
    kActUseItem = 10,
    kActMotion = 11,
    kActSquashed = 12,
};

enum Element : int {
    kElemNone = 0,
    kElemFire = 1,
    kElemThunder = 2,
    kElemIce = 3,
    kElemHoly = 4,
};

enum PlayableCharacter : int {
    kCharTwinSwords = 0,
    kCharFists = 1,
    kCharGreatSword = 2,
    kCharSpear = 3,
};

enum EnemyKind : int {
    kEnemyZombie = 0,
    kEnemyZombie2 = 1,
    kEnemyDullahan = 2,
    kEnemyDeath = 3,
    kEnemyDeath2 = 4,
    kEnemyDeath3 = 5,
    kEnemyKnight = 6,
    kEnemyZKnight = 7,
    kEnemyOgre = 8,
    kEnemyMinotaur = 9,
    kEnemyZMinotaur = 10,
    kEnemyBeast = 11,
    kEnemyHunter2 = 12,
    kEnemyVice2 = 13,
    kEnemyDark2 = 14,
    kEnemyMystery2 = 15,
    kEnemyHoly = 16,
    kEnemySatan = 17,
    kEnemyBaska = 18,
    kEnemyDorn = 19,
    kEnemyPrince = 20,
    kEnemyPrince2 = 21,
    kEnemyPrince3 = 22,
    kEnemyPrince4 = 23,
};

struct Actor {
    IDirect3DRMFrame* frame;
    IDirect3DRMAnimationSet* animSet;
    IDirect3DRMFrame* hitFrames[3];
    IDirect3DRMFrame* markerFrame;
    IDirect3DRMMeshBuilder* markerMesh;
    int32_t input;            // InputBit mask of this step; only slot 0 is ever filled
    int32_t inputHistory[4];  // masks of the 1st..4th previous steps, [0] the most recent
    int32_t kind;             // EnemyKind
    int32_t aiType;
    float speed;
    float sightRange;
    float radius;
    int32_t maxHp;
    int32_t hp;
    int32_t attack;
    int32_t defence;
    int32_t canKnockDown;
    int32_t canBlowBack;
    int32_t canLaunch;
    int32_t canStun;
    int32_t resist[4];  // damage percent for fire, thunder, ice, holy
    int32_t squashSteps;
    int32_t invulnTimer;
    int32_t stunTimer;
    D3DVECTOR pos;  // relative to the scene frame
    D3DVECTOR prevPos;
    float gravity;
    float fallTime;
    float riseSpeed;
    float baseHeight;
    float groundHeight;
    int32_t pressQueue[6];  // 0 free, 1 X, 2 Z, 4 consumed
    int32_t command;        // pending AttackCommand, 0 none
    int32_t effectLatch;
    int32_t hitLatch;
    float knockSpeed;
    float animTime;  // key-frame units; 1.0 is the rest pose
    int32_t motion;
    int32_t action;  // ActionState
    int32_t slot;
    uint8_t active;
};

extern Actor g_actors[4];

// Named frames of the player character's model, found each time the character is built.
extern IDirect3DRMFrame* g_playerBodyFrame;
extern IDirect3DRMFrame* g_playerWeaponFrame0;
extern IDirect3DRMFrame* g_playerWeaponFrame1;
extern IDirect3DRMFrame* g_playerRightFootFrame;
extern IDirect3DRMFrame* g_playerLeftFootFrame;
