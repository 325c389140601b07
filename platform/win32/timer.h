#pragma once
// The multimedia timer: the game's only clock, in unsigned 32-bit milliseconds.
#include "win32/win32_types.h"

using MMRESULT = UINT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);
DWORD timeGetTime();
void Sleep(DWORD ms);
