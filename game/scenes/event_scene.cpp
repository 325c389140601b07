// Placeholder until this topic is built: a story event is not played; StartEvent goes at once to
// where the event's script would end (the opening to the character select in room 1, the closing
// event to the ending pictures, the epilogue to the staff roll, a room's event back to its room
// at the next story stage).
#include "scenes/event_scene.h"

#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/world_grid.h"
#include "win32/win32.h"

IDirect3DRMFrame2* g_cutFrame = nullptr;
IDirect3DRMAnimationSet* g_cutAnimSet = nullptr;

namespace {

constexpr int kMusicSlots = 35;
constexpr int kOpeningEvent = 0;
constexpr int kClosingEvent = 27;
constexpr int kEpilogueEvent = 28;
constexpr int kFirstRoomCell = 103;  // room 1, where the opening leaves the player

void StopAllMusic() {
    for (int id = 0; id < kMusicSlots; ++id)
        StopMusic(id);
}

void ReturnToRoom() {
    const int room = RoomOfCell(g_currentCell);
    if (room >= 0 && room < kRoomCount) g_roomRecords[room].eventDone += 1;
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    EnterRoom();
}

}  // namespace

void CheckFieldEventTrigger() {}

bool StartEvent(int event) {
    StopAllMusic();
    if (event == kOpeningEvent) {
        g_sceneIndex = kSceneSelect;
        g_currentCell = g_previousCell = kFirstRoomCell;
        EnterRoom();
        PlayMusicWithTransition(kMusicMemory, 60000);
    } else if (event >= 24 && event <= kClosingEvent) {
        g_sceneIndex = kSceneEnding;
    } else if (event == kEpilogueEvent) {
        g_sceneIndex = kSceneStaffRoll;
    } else {
        ReturnToRoom();
    }
    g_nextTickTime = timeGetTime();
    return true;
}

bool RunEventScene() {
    return true;
}
