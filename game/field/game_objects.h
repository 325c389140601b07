#pragma once
// The one-time creation of the field's objects: textures and HUD pictures, the stage effects, the
// player character, the ring-menu frames, the sword, magic and item models, the sprite quads, the
// map frames and the pickup frames.
#include "d3drm/d3drm.h"
#include "engine/resource_lists.h"

constexpr int kSwordModelCount = 22;
constexpr int kMagicModelCount = 11;
constexpr int kItemModelCount = 13;

extern const char g_swordModelPaths[kSwordModelCount][kModelPathBytes];
extern const char g_skillModelPathsChar0[kMagicModelCount][kModelPathBytes];
extern const char g_skillModelPathsOther[kMagicModelCount][kModelPathBytes];
extern const char g_itemModelPaths[kItemModelCount][kModelPathBytes];

extern IDirect3DRMMeshBuilder2* g_swordModels[kSwordModelCount];
extern IDirect3DRMMeshBuilder2* g_magicModels[kMagicModelCount];
extern IDirect3DRMMeshBuilder2* g_itemModels[kItemModelCount];

// Character 0's built-in blade meshes, taken off the weapon frames.
extern IDirect3DRMMeshBuilder* g_defaultSwordMesh0;
extern IDirect3DRMMeshBuilder* g_defaultSwordMesh1;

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
