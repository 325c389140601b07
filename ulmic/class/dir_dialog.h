#pragma once
// Choosing a folder with the shell's folder browser.
#include <string>

#include "shell/shell_folder.h"

class CDirDialog {
public:
    CDirDialog(HWND owner, const std::string& caption, const std::string& title,
               const std::string& rootFolder, const std::string& initialFolder, unsigned flags);
    virtual ~CDirDialog();

    // The chosen folder ending with a separator, or "" when the user cancelled. Throws my_error
    // when the shell has no allocator.
    std::string DoModal();

    static int CALLBACK BrowseCallbackProc(HWND browser, UINT message, LPARAM lParam, LPARAM data);
    static LPITEMIDLIST PathToPidl(const std::string& path);
    static std::string PidlToPath(LPCITEMIDLIST list);

protected:
    virtual void OnInitialized(HWND browser, LPCITEMIDLIST initialList);
    virtual void OnSelChanged(HWND browser, LPCITEMIDLIST selection);
    // Nonzero keeps the browser open.
    virtual int OnValidateFailed(HWND browser, const char* typedName);

    HWND owner;
    std::string caption;
    std::string title;
    std::string rootFolder;
    std::string initialFolder;
    unsigned flags;
};
