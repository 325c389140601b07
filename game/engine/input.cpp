#include "engine/input.h"

#include <cstring>

#include "actors/actor.h"
#include "win32/keyboard.h"

JOYINFOEX g_joyInfo;
int g_joystickPresent = 0;

namespace {

// Keyboard keys in bit order of the mask.
constexpr BYTE kMaskKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, 'X', 'Z', 'S', 'C', 'A', 'D', 'V'};

struct ButtonBit {
    int button;  // 1-based joystick button
    int bit;
};

// Buttons 3 and 6 are not used.
constexpr ButtonBit kButtonBits[] = {
    {2, kInputX}, {1, kInputZ}, {4, kInputS}, {5, kInputC},
    {7, kInputA}, {8, kInputD}, {9, kInputV},
};

constexpr DWORD kLowThreshold = 10000;
constexpr DWORD kHighThreshold = 50000;
constexpr DWORD kStickCentre = 32767;

void ResetJoyInfo() {
    std::memset(&g_joyInfo, 0, sizeof g_joyInfo);
    g_joyInfo.dwSize = sizeof g_joyInfo;
    g_joyInfo.dwFlags = JOY_RETURNALL;
}

int ReadKeyboardMask() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    int mask = 0;
    for (size_t i = 0; i < sizeof kMaskKeys; ++i) {
        if (keys[kMaskKeys[i]] & 0x80) mask |= 1 << i;
    }
    return mask;
}

// A read that fails (the stick was unplugged) counts as the stick at rest with nothing held, so a
// lost stick does not keep the last direction walking.
int ReadJoystickMask() {
    if (joyGetPosEx(JOYSTICKID1, &g_joyInfo) != JOYERR_NOERROR) {
        g_joyInfo.dwXpos = kStickCentre;
        g_joyInfo.dwYpos = kStickCentre;
        g_joyInfo.dwButtons = 0;
    }
    int mask = 0;
    if (g_joyInfo.dwYpos < kLowThreshold) mask |= kInputUp;
    if (g_joyInfo.dwYpos > kHighThreshold) mask |= kInputDown;
    if (g_joyInfo.dwXpos < kLowThreshold) mask |= kInputLeft;
    if (g_joyInfo.dwXpos > kHighThreshold) mask |= kInputRight;
    for (const ButtonBit& entry : kButtonBits) {
        if (g_joyInfo.dwButtons & (1u << (entry.button - 1))) mask |= entry.bit;
    }
    return mask;
}

}  // namespace

bool InitJoystick() {
    ResetJoyInfo();
    g_joystickPresent = joyGetPosEx(JOYSTICKID1, &g_joyInfo) == JOYERR_NOERROR ? 1 : 0;
    return true;
}

bool PollInput() {
    Actor& player = g_actors[0];
    player.inputHistory[3] = player.inputHistory[2];
    player.inputHistory[2] = player.inputHistory[1];
    player.inputHistory[1] = player.inputHistory[0];
    player.inputHistory[0] = player.input;
    player.input = ReadKeyboardMask();
    if (g_joystickPresent == 1) player.input |= ReadJoystickMask();
    return true;
}
