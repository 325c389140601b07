#pragma once
// The multimedia joystick interface over the host's first joystick.
#include "win32/timer.h"
#include "win32/win32_types.h"

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;

constexpr DWORD JOY_RETURNX = 0x00000001;
constexpr DWORD JOY_RETURNY = 0x00000002;
constexpr DWORD JOY_RETURNZ = 0x00000004;
constexpr DWORD JOY_RETURNR = 0x00000008;
constexpr DWORD JOY_RETURNU = 0x00000010;
constexpr DWORD JOY_RETURNV = 0x00000020;
constexpr DWORD JOY_RETURNPOV = 0x00000040;
constexpr DWORD JOY_RETURNBUTTONS = 0x00000080;
constexpr DWORD JOY_RETURNALL = JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR |
                                JOY_RETURNU | JOY_RETURNV | JOY_RETURNPOV | JOY_RETURNBUTTONS;

struct JOYINFOEX {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons;  // bit n-1 = button n held
    DWORD dwButtonNumber;
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);
using LPJOYINFOEX = JOYINFOEX*;

// Reads joystick `id` (only JOYSTICKID1 exists): positions 0..65535, centre near 32767. Without a
// joystick the result is JOYERR_UNPLUGGED and the record is left as it was.
MMRESULT joyGetPosEx(UINT id, LPJOYINFOEX info);
