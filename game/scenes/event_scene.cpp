// Placeholder until this topic is built: the least that keeps the program correct.
#include "scenes/event_scene.h"

#include "engine/scene_functions.h"
#include "win32/win32.h"

IDirect3DRMFrame2* g_cutFrame = nullptr;
IDirect3DRMAnimationSet* g_cutAnimSet = nullptr;

void CheckFieldEventTrigger() {}

bool RunEventScene() {
    return true;
}
