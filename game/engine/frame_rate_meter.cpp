#include "engine/frame_rate_meter.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics_device.h"
#include "gdi/gdi.h"
#include "win32/win32.h"

int g_fpsKey = 0x46;
int g_fpsMeasuring = 0;
unsigned g_fpsSecondStart = 0;
int g_fpsFrames = 0;
int g_fpsMax = 0;
int g_fpsMin = 100;

namespace {

void ResetMeter() {
    g_fpsSecondStart = 0;
    g_fpsFrames = 0;
    g_fpsMax = 0;
    g_fpsMin = 100;
    g_fpsMeasuring = 0;
}

void ReportMeter() {
    char text[64];
    std::snprintf(text, sizeof(text), "Max = %d/sec  Min = %d/sec fps", g_fpsMax, g_fpsMin);
    HDC dc = nullptr;
    if (g_primarySurface && SUCCEEDED(g_primarySurface->GetDC(&dc))) {
        TextOutA(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
        g_primarySurface->ReleaseDC(dc);
    }
    MessageBoxA(nullptr, text, "RESULT", MB_TOPMOST);
    ResetMeter();
}

}  // namespace

bool UpdateFrameRateMeter() {
    BYTE keys[256];
    GetKeyboardState(keys);
    bool held = (keys[g_fpsKey & 0xFF] & 0x80) != 0;
    unsigned now = timeGetTime();
    if (held && !g_fpsMeasuring) {
        g_fpsMeasuring = 1;
        g_fpsSecondStart = now;
        g_fpsFrames = 1;
        g_fpsMax = 0;
        g_fpsMin = 100;
        return true;
    }
    if (!g_fpsMeasuring) return true;
    if (now - g_fpsSecondStart >= 1000) {
        if (g_fpsFrames > g_fpsMax) g_fpsMax = g_fpsFrames;
        if (g_fpsFrames < g_fpsMin) g_fpsMin = g_fpsFrames;
        g_fpsSecondStart = now;
        g_fpsFrames = 0;
    }
    ++g_fpsFrames;
    if (!held && now - g_fpsSecondStart >= 500) ReportMeter();
    return true;
}
