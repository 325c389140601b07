#pragma once
// The shell's folder browser, its item-id lists and the shell allocator.
#include "win32/max_path.h"
#include "win32/win32_types.h"
#include "win32/window.h"

// An item-id list is opaque to its users; the stand-in's lists hold a file-system path.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

using BFFCALLBACK = int(CALLBACK*)(HWND browser, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName;  // MAX_PATH bytes: receives the chosen item's display name
    LPCSTR lpszTitle;      // the text above the folder tree
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFOA = BROWSEINFOA*;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_VALIDATE = 0x0020;

// Notifications to the callback.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_VALIDATEFAILEDA = 3;
// Messages to the browser window.
constexpr UINT BFFM_SETSTATUSTEXTA = WM_USER + 100;
constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

// The shell's memory allocator: item-id lists are freed through it.
struct IMalloc : IUnknown {
    virtual void* Alloc(SIZE_T bytes) = 0;
    virtual void Free(void* block) = 0;
};
using LPMALLOC = IMalloc*;

struct IBindCtx;

// The desktop folder of the shell's name space.
struct IShellFolder : IUnknown {
    virtual HRESULT ParseDisplayName(HWND owner, IBindCtx* bindContext, LPWSTR displayName,
                                     ULONG* eaten, LPITEMIDLIST* list, ULONG* attributes) = 0;
};
using LPSHELLFOLDER = IShellFolder*;

HRESULT SHGetMalloc(LPMALLOC* allocator);
// The stand-in has no shell name space to parse display names in: this fails with E_NOTIMPL.
HRESULT SHGetDesktopFolder(LPSHELLFOLDER* folder);

// Shows the browser modally; the chosen folder as an item-id list (freed with the allocator),
// NULL when the user cancelled. The callback gets BFFM_INITIALIZED once the browser is shown
// and BFFM_SELCHANGED for every new selection.
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info);
// Copies the list's path (MAX_PATH bytes); FALSE for an item without a file-system path.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
