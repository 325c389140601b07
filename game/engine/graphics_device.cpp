// Placeholder until this topic is built: the least that keeps the program correct.
// Tests can make it fail by name through the fault registry.
#include "engine/graphics_device.h"
#include "host/faults.h"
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
