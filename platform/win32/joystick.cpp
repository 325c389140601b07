#include "win32/joystick.h"

#include "host/faults.h"
#include "host/host.h"

namespace {

// The host is asked to open its joystick only while none answers, so a stick the host already
// holds is read directly.
bool ReadHostJoystick(host::JoystickState& state) {
    host::Host& h = host::CurrentHost();
    if (h.ReadJoystick(state)) return true;
    return h.OpenJoystick() && h.ReadJoystick(state);
}

}  // namespace

MMRESULT joyGetPosEx(UINT id, LPJOYINFOEX info) {
    if (!info || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
    if (id != JOYSTICKID1) return JOYERR_PARMS;
    host::JoystickState state;
    if (faults::ShouldFail("joyGetPosEx") || !ReadHostJoystick(state)) return JOYERR_UNPLUGGED;
    const DWORD flags = info->dwFlags;
    if (flags & JOY_RETURNX) info->dwXpos = state.x;
    if (flags & JOY_RETURNY) info->dwYpos = state.y;
    if (flags & JOY_RETURNZ) info->dwZpos = 32767;
    if (flags & JOY_RETURNR) info->dwRpos = 32767;
    if (flags & JOY_RETURNU) info->dwUpos = 32767;
    if (flags & JOY_RETURNV) info->dwVpos = 32767;
    if (flags & JOY_RETURNPOV) info->dwPOV = 0xFFFF;  // centred
    if (flags & JOY_RETURNBUTTONS) {
        info->dwButtons = state.buttons;
        info->dwButtonNumber = 0;
        for (DWORD bits = state.buttons; bits != 0; bits &= bits - 1)
            ++info->dwButtonNumber;
    }
    return JOYERR_NOERROR;
}
