#pragma once
// The ring menu: rings of swords, magic and items turning around the player.
#include "d3drm/d3drm.h"

enum RingCategory : int {
    kRingSword = 0,
    kRingMagic = 1,
    kRingItem = 2,
};

extern IDirect3DRMFrame2* g_ringHolderFrame;
extern IDirect3DRMFrame2* g_ringFrame;
extern IDirect3DRMFrame2* g_ringIconFrames[22];
extern IDirect3DRMFrame2* g_ringStarFrame;
extern IDirect3DRMFrame2* g_ringStarRFrame;
extern IDirect3DRMFrame2* g_ringStarLFrame;
extern IDirect3DRMMeshBuilder2* g_ringStarMeshes[3];
extern int g_ringCategory;
extern int g_ringMenuState;

void ResetRingMenu();
// One step of the open ring menu.
void UpdateRingMenu();
// Puts sword `sword` into hand 0 (left, weapon frame 0) or 1 (right, weapon frame 1).
void EquipSword(int hand, int sword);
