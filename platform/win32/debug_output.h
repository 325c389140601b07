#pragma once
// The program's own diagnostic lines. Texts are code page 932.
#include "win32/win32_types.h"

// Writes `text` as one line of the program on standard error, followed on the same line by the
// failure the stand-in saw for it (a missing file, say), when it saw one.
void OutputDebugStringA(LPCSTR text);
