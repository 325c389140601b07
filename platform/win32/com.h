#pragma once
// COM start-up and shutdown for the calling thread.
#include "win32/win32_types.h"

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
