// Placeholder until this topic is built: the menu closes as soon as it opens and no sword model
// is put into the hands.
#include "field/ring_menu.h"

#include "field/field_scene.h"

IDirect3DRMFrame2* g_ringHolderFrame = nullptr;
IDirect3DRMFrame2* g_ringFrame = nullptr;
IDirect3DRMFrame2* g_ringIconFrames[22] = {};
IDirect3DRMFrame2* g_ringStarFrame = nullptr;
IDirect3DRMFrame2* g_ringStarRFrame = nullptr;
IDirect3DRMFrame2* g_ringStarLFrame = nullptr;
IDirect3DRMMeshBuilder2* g_ringStarMeshes[3] = {};
int g_ringCategory = 0;
int g_ringMenuState = 0;

void ResetRingMenu() {
    g_ringCategory = 0;
    g_ringMenuState = 0;
}

void UpdateRingMenu() {
    g_gameSubState = kSubPlay;
}

void EquipSword(int, int) {}
