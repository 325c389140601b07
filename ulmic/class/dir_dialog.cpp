/*
 * Runs the shell's folder browser and turns the choice into a path string. DoModal converts the
 * root and initial folders to item ID lists and passes its own address to the browser. The static
 * callback uses that address to route browser messages to the virtual handlers, which therefore
 * run while DoModal is still waiting. Lists made by the shell are released through the shell's
 * allocator.
 */
#include "class/dir_dialog.h"

#include <utility>

#include "class/my_error.h"
#include "class/path_split.h"
#include "win32/message_box.h"
#include "win32/multibyte.h"

namespace {

// The line the library's report names when the shell has no allocator.
constexpr int kNoAllocatorLine = 32;

// What the browse callback gets as its data.
using CallbackData = std::pair<CDirDialog*, LPITEMIDLIST*>;

}  // namespace

CDirDialog::CDirDialog(HWND owner, const std::string& caption, const std::string& title,
                       const std::string& rootFolder, const std::string& initialFolder,
                       unsigned flags)
    : owner(owner),
      caption(caption),
      title(title),
      rootFolder(rootFolder),
      initialFolder(initialFolder),
      flags(flags) {}

CDirDialog::~CDirDialog() = default;

std::string CDirDialog::DoModal() {
    LPMALLOC allocator = nullptr;
    // Fetched before any item ID list exists, so throwing here leaks nothing.
    if (FAILED(SHGetMalloc(&allocator)) || !allocator) {
        throw my_error(kReportToAuthor, __FILE__, kNoAllocatorLine);
    }
    // An empty or unparsable path gives null: the browser then starts at the desktop, and no
    // initial selection is sent.
    LPITEMIDLIST rootList = PathToPidl(rootFolder);
    LPITEMIDLIST initialList = PathToPidl(initialFolder);

    char displayName[MAX_PATH] = {};
    // Lives on this stack frame, which is enough because SHBrowseForFolderA returns only after the
    // browser has closed.
    CallbackData data(this, &initialList);
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = rootList;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = flags;
    info.lpfn = BrowseCallbackProc;
    info.lParam = reinterpret_cast<LPARAM>(&data);
    info.iImage = 0;
    LPITEMIDLIST result = SHBrowseForFolderA(&info);

    std::string path;
    if (result) {
        path = PidlToPath(result);
        // "C:\Work" becomes "C:\Work/", while "C:\" already ends with a separator and stays as it
        // is.
        if (!EndsWithSeparator(path)) path += kPathSeparator;
        allocator->Free(result);
    }
    if (initialList) allocator->Free(initialList);
    if (rootList) allocator->Free(rootList);
    allocator->Release();
    return path;
}

int CALLBACK CDirDialog::BrowseCallbackProc(HWND browser, UINT message, LPARAM lParam,
                                            LPARAM data) {
    auto* pair = reinterpret_cast<CallbackData*>(data);
    switch (message) {
        case BFFM_INITIALIZED:
            pair->first->OnInitialized(browser, *pair->second);
            return 0;
        case BFFM_SELCHANGED:
            pair->first->OnSelChanged(browser, reinterpret_cast<LPCITEMIDLIST>(lParam));
            return 0;
        case BFFM_VALIDATEFAILEDA:
            return pair->first->OnValidateFailed(browser, reinterpret_cast<const char*>(lParam));
        default:
            return 0;
    }
}

// The caller owns the returned list and must free it with the shell's allocator.
LPITEMIDLIST CDirDialog::PathToPidl(const std::string& path) {
    if (path.empty()) return nullptr;
    LPSHELLFOLDER desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
    WCHAR wide[MAX_PATH] = {};
    LPITEMIDLIST list = nullptr;
    // The length -1 converts the terminator too. A path that does not fit in MAX_PATH wide
    // characters makes the call return 0, and the list stays null.
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path.c_str(), -1, wide, MAX_PATH) != 0) {
        ULONG eaten = 0;
        if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &list, nullptr))) {
            list = nullptr;
        }
    }
    desktop->Release();
    return list;
}

std::string CDirDialog::PidlToPath(LPCITEMIDLIST list) {
    char path[MAX_PATH] = {};
    return SHGetPathFromIDListA(list, path) ? std::string(path) : std::string();
}

void CDirDialog::OnInitialized(HWND browser, LPCITEMIDLIST initialList) {
    // BROWSEINFOA has no field for the window caption; its lpszTitle is the text shown above the
    // tree.
    SetWindowTextA(browser, caption.c_str());
    if (initialList) {
        // FALSE tells the browser that the last argument is an item ID list and not a path string.
        SendMessageA(browser, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(initialList));
    }
}

void CDirDialog::OnSelChanged(HWND browser, LPCITEMIDLIST selection) {
    // The temporary string lives until the end of this statement, and SendMessageA returns only
    // after the message is handled.
    SendMessageA(browser, BFFM_SETSTATUSTEXTA, 1,
                 reinterpret_cast<LPARAM>(PidlToPath(selection).c_str()));
}

int CDirDialog::OnValidateFailed(HWND browser, const char* typedName) {
    // A null name is replaced by "" because appending a null pointer to a std::string is
    // undefined.
    std::string text = std::string("入力されたフォルダ名\r\n") + (typedName ? typedName : "") +
                       "\r\n" + "は無効なフォルダ名です。\r\n" + "フォルダの選択を続行しますか？";
    return MessageBoxA(browser, text.c_str(), "エラー",
                       MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) == IDYES
               ? 1
               : 0;
}
