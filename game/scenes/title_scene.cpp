// Placeholder until this topic is built: the title starts a story run at once, with character 0,
// in the room the opening event would lead to, by the calls the title and the character select
// make.
#include "scenes/title_scene.h"

#include "engine/graphics_device.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/new_game.h"
#include "field/world_grid.h"
#include "win32/win32.h"

int g_practiceMode = 0;
int g_gameObjectsCreated = 0;

namespace {

constexpr int kFirstRoomCell = 103;  // room 1, where the opening event leaves the player

bool FailTitle(const char* text) {
    ShutdownGraphics();
    MessageBoxA(nullptr, text, "警告", MB_TOPMOST);
    return false;
}

bool FinishTitleScene() {
    if (!g_gameObjectsCreated) {
        g_gameObjectsCreated = 1;
        if (!CreateGameObjects()) return FailTitle("シーンの作成に失敗しました。");
    }
    g_sceneIndex = kSceneField;
    StartNewGame();
    if (!CreatePlayerCharacter()) return FailTitle("キャラの作成に失敗しました。");
    if (!LoadSkillModels()) return FailTitle("魔法の作成に失敗しました。");
    g_currentCell = g_previousCell = kFirstRoomCell;
    EnterRoom();
    PlayMusicWithTransition(kMusicMemory, 60000);
    PlacePlayerAtEntrance();
    g_gameSubState = kSubFadeIn;
    g_nextTickTime = timeGetTime();
    return true;
}

}  // namespace

bool RunTitleScene() {
    if (!FinishTitleScene()) PostQuitMessage(0);
    return true;
}
