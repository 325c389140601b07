#pragma once
// The one-time creation of the field's objects: textures and HUD pictures, the stage effects, the
// player character, the ring-menu frames, the sword, magic and item models, the sprite quads, the
// map frames and the pickup frames.
#include "d3drm/d3drm.h"

constexpr int kSwordModelCount = 22;
constexpr int kMagicModelCount = 11;
constexpr int kItemModelCount = 13;
constexpr int kModelPathBytes = 21;

extern const char g_swordModelPaths[kSwordModelCount][kModelPathBytes];
extern const char g_skillModelPathsChar0[kMagicModelCount][kModelPathBytes];
extern const char g_skillModelPathsOther[kMagicModelCount][kModelPathBytes];
extern const char g_itemModelPaths[kItemModelCount][kModelPathBytes];

extern IDirect3DRMMeshBuilder2* g_swordModels[kSwordModelCount];
extern IDirect3DRMMeshBuilder2* g_magicModels[kMagicModelCount];
extern IDirect3DRMMeshBuilder2* g_itemModels[kItemModelCount];

// Named frames of the player character's model.
extern IDirect3DRMFrame* g_playerBodyFrame;
extern IDirect3DRMFrame* g_playerWeaponFrame0;
extern IDirect3DRMFrame* g_playerWeaponFrame1;
extern IDirect3DRMFrame* g_playerRightFootFrame;
extern IDirect3DRMFrame* g_playerLeftFootFrame;
// Character 0's built-in blade meshes, taken off the weapon frames.
extern IDirect3DRMMeshBuilder* g_defaultSwordMesh0;
extern IDirect3DRMMeshBuilder* g_defaultSwordMesh1;

// The number of the next generated frame name; never reset.
extern int g_animFrameNameCounter;

bool CreateGameObjects();
bool CreatePlayerCharacter();
bool SetupChar0Frames();
bool SetupChar1Frames();
bool SetupChar2Frames();
bool SetupChar3Frames();
bool CreateRingFrames();
bool LoadSwordModels();
bool LoadSkillModels();
bool LoadItemModels();
// Names the frame and every frame below it "AnimationFrame %d", children first.
void NameAnimationFrames(IDirect3DRMFrame* frame);
