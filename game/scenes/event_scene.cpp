// Placeholder until this topic is built: a story event is not played; StartEvent goes at once
// back to the room it was started in, at the room's next story stage.
#include "scenes/event_scene.h"

#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/world_grid.h"
#include "win32/win32.h"

IDirect3DRMFrame2* g_cutFrame = nullptr;
IDirect3DRMAnimationSet* g_cutAnimSet = nullptr;
int g_cutIndex = 0;

void CheckFieldEventTrigger() {}

bool StartEvent(int event) {
    g_cutIndex = event;
    const int room = RoomOfCell(g_currentCell);
    if (room >= 0 && room < kRoomCount) g_roomRecords[room].eventDone += 1;
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    EnterRoom();
    g_nextTickTime = timeGetTime();
    return true;
}

bool RunEventScene() {
    return true;
}
