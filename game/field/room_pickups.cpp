// Placeholder until this topic is built: rooms hold no pickups yet.
#include "field/room_pickups.h"

IDirect3DRMFrame2* g_pickupFrames[2] = {};
int g_pickupKind[2] = {};
int g_pickupIndex[2] = {};
int g_pickupTaken[2] = {};

void UpdatePickups() {}

void HidePickups() {
    for (int i = 0; i < 2; ++i) {
        g_pickupKind[i] = 0;
        g_pickupIndex[i] = 0;
    }
}
