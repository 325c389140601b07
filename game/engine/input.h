#pragma once
// Keyboard and joystick input, polled once per game step into one button mask.
#include "win32/joystick.h"

enum InputBit : int {
    kInputUp = 0x001,
    kInputDown = 0x002,
    kInputLeft = 0x004,
    kInputRight = 0x008,
    kInputX = 0x010,
    kInputZ = 0x020,
    kInputS = 0x040,
    kInputC = 0x080,
    kInputA = 0x100,
    kInputD = 0x200,
    kInputV = 0x400,
    kInputComboEnd = 0x800,  // only in recorded combos, never polled
};

extern JOYINFOEX g_joyInfo;
extern int g_joystickPresent;

// Probes joystick 1 once; a joystick plugged in later is never noticed. Always true.
bool InitJoystick();
// Shifts actor 0's input history and reads this step's mask. Always true.
bool PollInput();
