#pragma once
// The program: its window, start-up order, main loop and the global keys.
#include "win32/win32.h"

// The running scene (a SceneId), read afresh on every loop turn.
enum SceneId : int {
    kSceneTitle = 0,
    kSceneField = 1,
    kSceneEvent = 2,
    kSceneGameOver = 3,
    kSceneEnding = 4,
    kSceneStaffRoll = 5,
    kSceneDoor = 6,
    kSceneSelect = 7,
};

using SceneFunction = bool (*)();

extern HWND g_mainWindow;
extern HINSTANCE g_instance;
extern int g_sceneIndex;
extern const SceneFunction g_sceneTable[8];
// Step time base of the 3D scenes, in milliseconds of the timeGetTime clock.
extern double g_nextTickTime;
extern double g_tickLag;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);
bool RegisterMainWindowClass(WNDPROC windowProc, LPCSTR className, HINSTANCE instance);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
