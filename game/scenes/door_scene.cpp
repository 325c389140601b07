// Placeholder until this topic is built: a door or warp cut-scene is not played; StartDoorScene
// notes its number and goes back to the field at once, which fades in.
#include "scenes/door_scene.h"

#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "scenes/event_scene.h"
#include "win32/win32.h"

bool StartDoorScene(int number) {
    g_cutIndex = number;
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    g_nextTickTime = timeGetTime();
    return true;
}

bool RunDoorScene() {
    return true;
}
