/*
 * Runs the folder browser through the current backend and carries its result as a tagged item-id
 * list. SHBrowseForFolderA opens a session, turns backend events into callback notifications and
 * returns a list allocated by the shell allocator; SHGetPathFromIDListA reads the path back. While
 * the browser is open, messages the callback sends to its window reach the backend's view through
 * the shared session.
 */
#include "shell/shell_folder.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "encoding/cp932.h"
#include "host/faults.h"
#include "shell/backend.h"
#include "shell/display_text.h"
#include "win32/files.h"

// An item-id list of the stand-in: a tag and a NUL-terminated path in code page 932.
struct ITEMIDLIST {
    char tag[4];
    // Declared as one byte, but MakeList allocates room for the whole path and its terminator.
    char path[1];
};

namespace {

constexpr char kListTag[4] = {'P', 'I', 'D', 'L'};

class ShellAllocator final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    // The count never drops below zero, and reaching zero frees nothing: the allocator is a static
    // object.
    ULONG Release() override { return references_ > 0 ? --references_ : 0; }
    // malloc(0) may return null, which would look like a failure, so zero asks for one byte.
    void* Alloc(SIZE_T bytes) override { return std::malloc(bytes ? bytes : 1); }
    void Free(void* block) override { std::free(block); }

private:
    ULONG references_ = 0;
};

ShellAllocator& Allocator() {
    static ShellAllocator allocator;
    return allocator;
}

LPITEMIDLIST MakeList(const std::string& cp932Path) {
    // Tag, path and terminator: a 10-byte path takes 4 + 10 + 1 = 15 bytes.
    size_t bytes = sizeof kListTag + cp932Path.size() + 1;
    auto* list = static_cast<LPITEMIDLIST>(Allocator().Alloc(bytes));
    if (!list) return nullptr;
    std::memcpy(list->tag, kListTag, sizeof kListTag);
    std::memcpy(list->path, cp932Path.c_str(), cp932Path.size() + 1);
    return list;
}

// The browser being shown and its window; the browser is modal, so there is at most one.
struct BrowserSession {
    HWND window = nullptr;
    shell::BrowserView* view = nullptr;
};

BrowserSession& Session() {
    static BrowserSession session;
    return session;
}

// Without a view for this window, as before the browser has opened or after the session is
// cleared, each message is ignored and gives 0.
LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    shell::BrowserView* view = Session().window == window ? Session().view : nullptr;
    if (!view) return 0;
    if (message == WM_SETTEXT) {
        view->SetTitle(shell::ToDisplayText(reinterpret_cast<LPCSTR>(lParam)));
        return TRUE;
    }
    if (message == BFFM_SETSTATUSTEXTA) {
        view->SetStatusText(shell::ToDisplayText(reinterpret_cast<LPCSTR>(lParam)));
        return 0;
    }
    return 0;
}

// The last path component, for the display-name buffer.
std::string DisplayName(const std::string& cp932Path) {
    // A byte search is enough: '/' cannot be the second byte of a code page 932 character. "/a/b"
    // gives "b"; a path ending in '/' has an empty last part and is returned whole.
    size_t slash = cp932Path.rfind('/');
    std::string name = slash == std::string::npos ? cp932Path : cp932Path.substr(slash + 1);
    return name.empty() ? cp932Path : name;
}

}  // namespace

HRESULT SHGetMalloc(LPMALLOC* allocator) {
    if (!allocator) return E_POINTER;
    if (faults::ShouldFail("SHGetMalloc")) {
        *allocator = nullptr;
        return E_FAIL;
    }
    Allocator().AddRef();
    *allocator = &Allocator();
    return S_OK;
}

HRESULT SHGetDesktopFolder(LPSHELLFOLDER* folder) {
    if (folder) *folder = nullptr;
    return E_NOTIMPL;
}

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info) {
    shell::Backend* backend = shell::CurrentBackend();
    // A set session window means a browser is already open, so a nested call from the callback
    // gets null.
    if (faults::ShouldFail("SHBrowseForFolderA") || !info || !backend || Session().window) {
        return nullptr;
    }
    HWND window = win32::CreateForeignWindow(BrowserWindowProc);
    Session().window = window;

    shell::BrowseRequest request;
    request.text = shell::ToDisplayText(info->lpszTitle);
    request.statusText = (info->ulFlags & BIF_STATUSTEXT) != 0;
    shell::BrowseEvents events;
    // Both handlers capture locals by reference and are valid only until this function returns.
    events.opened = [&](shell::BrowserView& view) {
        // Recorded before the callback runs, so a title or status text it sends to the window
        // finds the view.
        Session().view = &view;
        if (info->lpfn) info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);
    };
    events.selectionChanged = [&](shell::BrowserView& view, const std::string& hostPath) {
        Session().view = &view;
        LPITEMIDLIST selection = MakeList(win32::FromHostName(hostPath));
        if (info->lpfn && selection) {
            info->lpfn(window, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(selection), info->lParam);
        }
        // The list lives only for the duration of the callback, which must neither keep nor free
        // it. Freeing null after a failed allocation does nothing.
        Allocator().Free(selection);
    };
    std::optional<std::string> chosen = backend->BrowseForFolder(request, events);
    // Cleared on cancel as well as on a choice, or every later browse would be refused. Doing it
    // before DestroyWindow keeps messages sent during destruction away from a view that may be
    // gone.
    Session() = BrowserSession{};
    DestroyWindow(window);
    if (!chosen) return nullptr;

    std::string path = win32::FromHostName(*chosen);
    // A folder the program's path buffers cannot name is no choice: its path would read back as
    // empty, which the program takes for the root folder.
    if (path.size() >= MAX_PATH) return nullptr;
    if (info->pszDisplayName) {
        std::string name = DisplayName(path).substr(0, MAX_PATH - 1);
        std::memcpy(info->pszDisplayName, name.c_str(), name.size() + 1);
    }
    return MakeList(path);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
    if (!path) return FALSE;
    // Emptied first, so each later failure leaves an empty string in the buffer.
    path[0] = '\0';
    if (!list || std::memcmp(list->tag, kListTag, sizeof kListTag) != 0) return FALSE;
    size_t length = std::strlen(list->path);
    // The longest accepted path has MAX_PATH - 1 bytes, which with its terminator exactly fills
    // the caller's buffer.
    if (length == 0 || length >= MAX_PATH) return FALSE;
    std::memcpy(path, list->path, length + 1);
    return TRUE;
}
