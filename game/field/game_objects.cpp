#include "field/game_objects.h"

const char g_swordModelPaths[kSwordModelCount][kModelPathBytes] = {};
const char g_skillModelPathsChar0[kMagicModelCount][kModelPathBytes] = {};
const char g_skillModelPathsOther[kMagicModelCount][kModelPathBytes] = {};
const char g_itemModelPaths[kItemModelCount][kModelPathBytes] = {};
IDirect3DRMMeshBuilder2* g_swordModels[kSwordModelCount] = {};
IDirect3DRMMeshBuilder2* g_magicModels[kMagicModelCount] = {};
IDirect3DRMMeshBuilder2* g_itemModels[kItemModelCount] = {};
IDirect3DRMFrame* g_playerBodyFrame = nullptr;
IDirect3DRMFrame* g_playerWeaponFrame0 = nullptr;
IDirect3DRMFrame* g_playerWeaponFrame1 = nullptr;
IDirect3DRMFrame* g_playerRightFootFrame = nullptr;
IDirect3DRMFrame* g_playerLeftFootFrame = nullptr;
IDirect3DRMMeshBuilder* g_defaultSwordMesh0 = nullptr;
IDirect3DRMMeshBuilder* g_defaultSwordMesh1 = nullptr;
int g_animFrameNameCounter = 0;

bool CreateGameObjects() {
    return true;
}
bool CreatePlayerCharacter() {
    return true;
}
bool SetupChar0Frames() {
    return true;
}
bool SetupChar1Frames() {
    return true;
}
bool SetupChar2Frames() {
    return true;
}
bool SetupChar3Frames() {
    return true;
}
bool CreateRingFrames() {
    return true;
}
bool LoadSwordModels() {
    return true;
}
bool LoadSkillModels() {
    return true;
}
bool LoadItemModels() {
    return true;
}
void NameAnimationFrames(IDirect3DRMFrame*) {}
