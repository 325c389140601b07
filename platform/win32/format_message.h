#pragma once
// System message texts for error codes.
#include "win32/memory.h"
#include "win32/win32_types.h"

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

constexpr WORD LANG_NEUTRAL = 0x00;
constexpr WORD SUBLANG_DEFAULT = 0x01;
constexpr DWORD MAKELANGID(WORD primary, WORD sub) {
    return static_cast<DWORD>(sub) << 10 | primary;
}

// Only the system table is known: with FORMAT_MESSAGE_ALLOCATE_BUFFER the text is allocated with
// LocalAlloc and its address stored through `buffer` (freed with LocalFree). The text ends with
// "\r\n"; the result is its length, 0 for an unknown code.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, void* arguments);
