#pragma once
// DirectSound and the sound effects.
#include "win32/win32_types.h"

bool InitDirectSound(HWND window);
