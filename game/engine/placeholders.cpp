// Placeholders for the start-up steps and scenes that their own files will replace: each does the
// least that keeps the program correct, and can be made to fail by name in tests.
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "host/faults.h"
#include "scenes/practice_menu.h"
#include "scenes/text_font.h"
#include "win32/win32.h"

bool InitGraphics(HWND) {
    if (faults::ShouldFail("InitGraphics")) {
        ShutdownGraphics();
        MessageBoxA(nullptr, "DirectDrawの初期化に失敗しました。", "error", MB_TOPMOST);
        return false;
    }
    return true;
}

bool ShutdownGraphics() {
    faults::ShouldFail("ShutdownGraphics");
    ShowCursor(TRUE);
    timeEndPeriod(1);
    return true;
}

bool CreateScene() {
    if (faults::ShouldFail("CreateScene")) {
        ShutdownGraphics();
        return false;
    }
    return true;
}

bool InitDirectSound(HWND) {
    return !faults::ShouldFail("InitDirectSound");
}
bool InitDirectMusic() {
    return !faults::ShouldFail("InitDirectMusic");
}
bool LoadWaves() {
    faults::ShouldFail("LoadWaves");
    return true;
}
bool LoadMidis() {
    return !faults::ShouldFail("LoadMidis");
}
bool InitJoystick() {
    return true;
}
bool CreateTextFont() {
    return true;
}
void CyclePracticeEnemy() {}

bool RunTitleScene() {
    return true;
}
bool RunFieldScene() {
    return true;
}
bool RunEventScene() {
    return true;
}
bool RunGameOverScene() {
    return true;
}
bool RunEndingScene() {
    return true;
}
bool RunStaffRollScene() {
    return true;
}
bool RunDoorScene() {
    return true;
}
bool RunSelectScene() {
    return true;
}
