#pragma once
// Text comparison of the Windows string functions.
#include "win32/win32_types.h"

// <0, 0 or >0 as the texts compare without regard to ASCII letter case.
int lstrcmpiA(LPCSTR a, LPCSTR b);
