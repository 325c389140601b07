#include "actors/actor.h"

Actor g_actors[4];

IDirect3DRMFrame* g_playerBodyFrame = nullptr;
IDirect3DRMFrame* g_playerWeaponFrame0 = nullptr;
IDirect3DRMFrame* g_playerWeaponFrame1 = nullptr;
IDirect3DRMFrame* g_playerRightFootFrame = nullptr;
IDirect3DRMFrame* g_playerLeftFootFrame = nullptr;
