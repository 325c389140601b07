#pragma once
// The display pipeline and the one common shutdown.
#include "win32/win32_types.h"

bool InitGraphics(HWND window);
bool ShutdownGraphics();
