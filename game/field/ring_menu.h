#pragma once
// The ring menu: rings of swords, magic and items turning before the camera while the world goes
// on. Left and right turn the ring, up and down change it, X and Z equip or use the entry in
// front, C closes it.
#include "d3drm/d3drm.h"

enum RingCategory : int {
    kRingSword = 0,
    kRingMagic = 1,
    kRingItem = 2,
};

// The states of the menu, each with its handler in g_ringMenuStateTable.
enum RingMenuState : int {
    kRingOpen = 0,  // builds the ring; the resting state while the menu is closed
    kRingInput = 1,
    kRingGrow = 2,
    kRingShrink = 3,  // closing before a ring switch
    kRingRotateLeft = 4,
    kRingRotateRight = 5,
    kRingClose = 6,
    kRingSwitchCategory = 7,
};

constexpr int kRingMenuStateCount = 8;
constexpr int kRingIconCount = 22;

extern IDirect3DRMFrame2* g_ringHolderFrame;
extern IDirect3DRMFrame2* g_ringFrame;
extern IDirect3DRMFrame2* g_ringIconFrames[kRingIconCount];
extern IDirect3DRMFrame2* g_ringStarFrame;
extern IDirect3DRMFrame2* g_ringStarRFrame;
extern IDirect3DRMFrame2* g_ringStarLFrame;
extern IDirect3DRMMeshBuilder2* g_ringStarMeshes[3];
extern int g_ringCategory;
extern int g_ringMenuState;
// The ring chosen with up and down, taken when the ring is switched.
extern int g_ringPendingCategory;
extern int g_ringEntryCount;
// Ring position (0 .. count - 1) of the entry in front.
extern int g_ringSelected;
// 0..1: the ring's size while it opens or closes, the progress of a turn while it turns.
extern float g_ringAnim;
// Ring positions of the marks: [0] the first sword slot's sword or the chosen magic, [1] the
// second sword slot's sword.
extern int g_ringMarkPos[2];

using RingMenuHandler = void (*)();
extern const RingMenuHandler g_ringMenuStateTable[kRingMenuStateCount];

void UpdateRingMenuOpen();
void UpdateRingMenuInput();
void UpdateRingMenuGrow();
void UpdateRingMenuShrink();
void UpdateRingMenuRotateLeft();
void UpdateRingMenuRotateRight();
void UpdateRingMenuClose();
void UpdateRingMenuSwitchCategory();

void ResetRingMenu();
// One step of the open ring menu: the handler of the current state.
void UpdateRingMenu();
// The entry in front: a sword index, a magic index or an ItemCode; 0 when there is none.
int GetSelectedRingEntry();
// Puts sword `sword` (0-21) into slot 0 (weapon frame 0) or 1 (weapon frame 1); a sword the other
// slot holds goes over to it in exchange.
void EquipSword(int hand, int sword);
