#pragma once
// The story event scene and what it shares with the door and warp cut-scenes.
#include "d3drm/d3drm.h"

extern IDirect3DRMFrame2* g_cutFrame;
extern IDirect3DRMAnimationSet* g_cutAnimSet;

// Once per field step: starts the story event a room's stage calls for.
void CheckFieldEventTrigger();
// Switches to the story event `event` (0-28). No caller tests the result.
bool StartEvent(int event);
