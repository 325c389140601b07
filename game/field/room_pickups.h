#pragma once
// The two pickups of a room: a sword, a magic or an item lying on the floor.
#include "d3drm/d3drm.h"

extern IDirect3DRMFrame2* g_pickupFrames[2];  // children of g_actorParentFrame
extern int g_pickupKind[2];                   // 0 none, 1 sword, 2 magic, 3 item
extern int g_pickupIndex[2];
extern int g_pickupTaken[2];  // non-zero while being collected

void UpdatePickups();
// Removes both pickups from the room.
void HidePickups();
