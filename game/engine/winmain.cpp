#include "engine/winmain.h"

#include <cstdlib>

#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "engine/text_font.h"
#include "run/run_state.h"
#include "scenes/practice_menu.h"
#include "win32/crt_time.h"

HWND g_mainWindow = nullptr;
HINSTANCE g_instance = nullptr;
int g_sceneIndex = kSceneTitle;
double g_nextTickTime = 0.0;
double g_tickLag = 0.0;

const SceneFunction g_sceneTable[8] = {
    RunTitleScene,  RunFieldScene,     RunEventScene, RunGameOverScene,
    RunEndingScene, RunStaffRollScene, RunDoorScene,  RunSelectScene,
};

namespace {

constexpr char kClassName[] = "Tollan";
constexpr char kWarning[] = "警告";

struct StartupStep {
    bool (*run)();
    bool needsSound;
    const char* failureText;
};

bool RunInitGraphics() {
    return InitGraphics(g_mainWindow);
}
bool RunInitDirectSound() {
    return InitDirectSound(g_mainWindow);
}

constexpr StartupStep kStartupSteps[] = {
    {LoadOptions, false, "オプションデータの読み込みに失敗しました。"},
    {RunInitGraphics, false, "Direct3Dの初期化に失敗しました。"},
    {CreateScene, false, "基礎データの作成に失敗しました。"},
    {RunInitDirectSound, true, "DirectSoundの初期化に失敗しました。"},
    {InitDirectMusic, true, "DirectMusicの初期化に失敗しました。"},
    {LoadWaves, true, "waveの読みこみに失敗しました。"},
    {LoadMidis, true, "midiの読みこみに失敗しました。"},
};

void ShowWarning(const char* text) {
    MessageBoxA(nullptr, text, kWarning, MB_TOPMOST);
}

bool StartEngine() {
    for (const StartupStep& step : kStartupSteps) {
        if (step.needsSound && g_soundOption != 1) continue;
        if (!step.run()) {
            ShutdownGraphics();
            ShowWarning(step.failureText);
            return false;
        }
    }
    CreateTextFont();
    g_sceneIndex = kSceneTitle;
    g_nextTickTime = static_cast<double>(timeGetTime());
    return true;
}

int RunMainLoop() {
    MSG msg{};
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (!g_sceneTable[g_sceneIndex]()) {
            ShowWarning("予期せぬエラーが発生しました");
            ShutdownGraphics();
            return static_cast<int>(msg.wParam);
        }
        Sleep(1);
    }
}

void ToggleFlag(int& flag) {
    flag = flag == 1 ? 0 : 1;
}

}  // namespace

bool RegisterMainWindowClass(WNDPROC, LPCSTR className, HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_BYTEALIGNCLIENT;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass) != 0;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_ESCAPE:
                    ShowWindow(g_mainWindow, SW_HIDE);
                    ShutdownGraphics();
                    PostMessageA(g_mainWindow, WM_QUIT, 0, 0);
                    break;
                case VK_F1:
                    // The practice enemy lives in the field; elsewhere its objects do not exist.
                    if (g_sceneIndex == kSceneField) CyclePracticeEnemy();
                    break;
                case VK_F2:
                    if (g_liveRecord.totalClearPoints > 16000) ToggleFlag(g_freeBattle);
                    break;
                case VK_F3:
                    if (g_liveRecord.totalClearPoints > 2000) ToggleFlag(g_firstPersonView);
                    break;
                default:
                    break;
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (FindWindowA(kClassName, nullptr)) {
        MessageBoxA(nullptr, "多重起動はできません。（^^;）", "Project_Tollan", MB_OK);
        return 0;
    }
    if (!RegisterMainWindowClass(MainWindowProc, kClassName, instance)) {
        ShowWarning("ウインドウクラスの登録に失敗しました。");
        return 0;
    }
    HWND window = CreateWindowExA(0, kClassName, "Lets Play Game!", WS_POPUP, 0, 0, 640, 480,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) {
        ShowWarning("ウインドウの作成に失敗しました。");
        return 0;
    }
    timeBeginPeriod(1);
    WINNLSEnableIME(window, FALSE);
    g_mainWindow = window;
    g_instance = instance;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    ShowCursor(FALSE);
    InitJoystick();
    std::srand(static_cast<unsigned>(_time64(nullptr)));

    if (!StartEngine()) return 0;
    return RunMainLoop();
}
