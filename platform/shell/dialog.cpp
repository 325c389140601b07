/*
 * Maps window handles to dialog records so that the Win32-style dialog calls can be served by the
 * current shell::Backend. Creation stores the record before the program's procedure first runs.
 * Text changes are checked against the template's control ids, then converted and handed to the
 * backend's view. Ending a dialog drops only the view; the record stays until the procedure has
 * handled WM_DESTROY.
 */
#include "shell/dialog.h"

#include <map>
#include <memory>
#include <string>

#include "host/faults.h"
#include "shell/backend.h"
#include "shell/dialog_resources.h"
#include "shell/display_text.h"
#include "win32/files.h"

namespace {

struct Dialog {
    DLGPROC proc = nullptr;
    const shell::DialogTemplate* resource = nullptr;
    std::unique_ptr<shell::DialogView> view;  // null once the dialog has ended
};

std::map<HWND, Dialog>& Dialogs() {
    static std::map<HWND, Dialog> dialogs;
    return dialogs;
}

Dialog* FindDialog(HWND window) {
    auto it = Dialogs().find(window);
    return it == Dialogs().end() ? nullptr : &it->second;
}

// Erasing after the procedure returns lets its WM_DESTROY handler still use the record. `dialog`
// points into the map, so it must not be used after the erase.
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* dialog = FindDialog(window);
    if (!dialog || !dialog->proc) return 0;
    LRESULT result = dialog->proc(window, message, wParam, lParam);
    if (message == WM_DESTROY) Dialogs().erase(window);
    return result;
}

bool HasControl(const shell::DialogTemplate& resource, int id) {
    for (const shell::ControlTemplate& control : resource.controls) {
        if (control.id == id) return true;
    }
    return false;
}

}  // namespace

HWND CreateDialogParamA(HINSTANCE, LPCSTR templateName, HWND, DLGPROC proc, LPARAM initParam) {
    if (faults::ShouldFail("CreateDialogParamA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // MAKEINTRESOURCEA stores a number in the pointer itself: 102 arrives as address 102. Anything
    // above 0xFFFF is taken for a name string and finds no template.
    auto id = reinterpret_cast<uintptr_t>(templateName);
    const shell::DialogTemplate* resource =
        id <= 0xFFFF ? shell::FindDialogResource(static_cast<int>(id)) : nullptr;
    shell::Backend* backend = shell::CurrentBackend();
    if (!resource || !proc || !backend) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::unique_ptr<shell::DialogView> view = backend->CreateDialog(*resource);
    if (!view) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HWND window = win32::CreateForeignWindow(DialogWindowProc);
    // Stored before WM_INITDIALOG is sent, so the handler can already set control texts.
    Dialogs()[window] = Dialog{proc, resource, std::move(view)};
    proc(window, WM_INITDIALOG, 0, initParam);
    return window;
}

BOOL SetDlgItemTextA(HWND window, int controlId, LPCSTR text) {
    Dialog* dialog = FindDialog(window);
    if (!dialog || !HasControl(*dialog->resource, controlId)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After EndDialog a known control still yields TRUE, but the text is dropped.
    if (dialog->view) dialog->view->SetControlText(controlId, shell::ToDisplayText(text));
    return TRUE;
}

BOOL SetDlgItemInt(HWND window, int controlId, UINT value, BOOL isSigned) {
    // 0xFFFFFFFF becomes "-1" when signed and "4294967295" otherwise.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(window, controlId, text.c_str());
}

BOOL EndDialog(HWND window, int) {
    Dialog* dialog = FindDialog(window);
    if (!dialog) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    dialog->view.reset();
    return TRUE;
}
