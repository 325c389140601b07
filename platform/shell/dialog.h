#pragma once
// Modeless dialogs from the program's dialog resources, and their static controls.
#include "win32/win32_types.h"
#include "win32/window.h"

using DLGPROC = BOOL(CALLBACK*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Creates and shows the dialog, then sends it WM_INITDIALOG with `initParam`. Messages sent to
// the dialog with SendMessageA reach `proc` directly. NULL when it cannot be created.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
// The control's text is shown at once: nothing waits for a message loop.
BOOL SetDlgItemTextA(HWND dialog, int controlId, LPCSTR text);
BOOL SetDlgItemInt(HWND dialog, int controlId, UINT value, BOOL isSigned);
// Takes the dialog off the screen.
BOOL EndDialog(HWND dialog, int result);
