#pragma once
// The two pickups of a room: a sword, a magic or an item lying on the floor, collected when the
// player comes near, then rising, spinning and fading for 100 steps.
#include "d3drm/d3drm.h"

enum PickupKind : int {
    kPickupNone = 0,
    kPickupSword = 1,
    kPickupMagic = 2,
    kPickupItem = 3,
};

extern IDirect3DRMFrame2* g_pickupFrames[2];  // children of g_actorParentFrame
extern int g_pickupKind[2];                   // PickupKind
// Sword number, magic number or item model index (the item's code less 1).
extern int g_pickupIndex[2];
extern int g_pickupTaken[2];  // non-zero while being collected
// Steps of the collect animation, one counter for both pickups.
extern int g_pickupCollectSteps;

// Shows pickup `slot` (0 or 1) of `kind` with the model `index` at (x, y, z) relative to the
// scene; a slot, kind or index outside its table places nothing.
void PlacePickup(int slot, int kind, int index, float x, float y, float z);
// Removes both pickups from the room.
void HidePickups();
// One step of both pickups: collection within reach, then the rise and fade.
void UpdatePickups();
