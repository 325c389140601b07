#include "win32/timer.h"

#include "host/host.h"

MMRESULT timeBeginPeriod(UINT periodMs) {
    return periodMs ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
MMRESULT timeEndPeriod(UINT periodMs) {
    return periodMs ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
DWORD timeGetTime() {
    return host::CurrentHost().Milliseconds();
}
void Sleep(DWORD ms) {
    host::CurrentHost().Sleep(ms);
}
