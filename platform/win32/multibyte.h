#pragma once
// Conversion of code page 932 text to UTF-16.
#include "win32/win32_types.h"

constexpr UINT CP_ACP = 0;
constexpr DWORD MB_PRECOMPOSED = 0x00000001;

// `length` -1: the text is NUL-terminated and the NUL is converted too. `wideSize` 0 asks for the
// number of wide characters needed; 0 is returned when they do not fit.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wideSize);
