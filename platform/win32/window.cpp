#include "win32/window.h"

#include <strings.h>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "encoding/cp932.h"
#include "host/faults.h"
#include "host/host.h"
#include "host/log.h"
#include "win32/keyboard.h"
#include "win32/timer.h"

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

struct Window {
    std::string className;
    WNDPROC proc = nullptr;
    bool visible = false;
    bool destroyed = false;
    bool foreign = false;
};

struct Windowing {
    std::map<std::string, WNDCLASSA, CaseInsensitiveLess> classes;
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::deque<MSG> queue;
    uintptr_t nextHandle = 0x100;
    HWND main = nullptr;
    int cursorCount = 0;
};

Windowing& State() {
    static Windowing state;
    return state;
}

Window* FindWindowRecord(HWND window) {
    auto it = State().windows.find(window);
    return it == State().windows.end() || it->second->destroyed ? nullptr : it->second.get();
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State().queue.push_back(MSG{window, message, wParam, lParam, timeGetTime(), {0, 0}});
}

// Moves the host's waiting input into the queue; the key state follows the events.
void PumpHostEvents() {
    if (!host::HasHost()) return;
    host::Event event;
    while (host::CurrentHost().PollEvent(event)) {
        HWND target = State().main;
        switch (event.type) {
            case host::EventType::kKeyDown: {
                win32::SetKeyDown(event.virtualKey, true);
                // Bit 30 of lParam: the key was already down (an auto-repeat).
                LPARAM lParam = 1 | (event.repeat ? (LPARAM{1} << 30) : 0);
                if (target) Post(target, WM_KEYDOWN, event.virtualKey, lParam);
                break;
            }
            case host::EventType::kKeyUp:
                win32::SetKeyDown(event.virtualKey, false);
                if (target) {
                    Post(target, WM_KEYUP, event.virtualKey,
                         1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
                }
                break;
            case host::EventType::kCloseRequested:
                if (target) Post(target, WM_CLOSE, 0, 0);
                break;
        }
    }
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (faults::ShouldFail("RegisterClassA") || !windowClass || !windowClass->lpszClassName) {
        return 0;
    }
    auto [it, added] = State().classes.emplace(windowClass->lpszClassName, *windowClass);
    if (!added) return 0;
    return static_cast<ATOM>(0xC000 + State().classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    return className && State().classes.erase(className) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int, int, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    if (faults::ShouldFail("CreateWindowExA") || !className) return nullptr;
    auto cls = State().classes.find(className);
    if (cls == State().classes.end()) return nullptr;
    if (!host::CurrentHost().OpenWindow(cp932::ToUtf8(windowName ? windowName : ""), width,
                                        height)) {
        return nullptr;
    }
    host::CurrentHost().ClaimInstance(className);
    auto record = std::make_unique<Window>();
    record->className = cls->first;
    record->proc = cls->second.lpfnWndProc;
    record->visible = (style & WS_VISIBLE) != 0;
    HWND handle = reinterpret_cast<HWND>(State().nextHandle++);
    State().windows.emplace(handle, std::move(record));
    if (!State().main) State().main = handle;
    host::CurrentHost().SetWindowVisible((style & WS_VISIBLE) != 0);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    Window* record = FindWindowRecord(window);
    if (!record) return FALSE;
    WNDPROC proc = record->proc;
    if (proc) proc(window, WM_DESTROY, 0, 0);
    record->destroyed = true;
    if (window == State().main) {
        host::CurrentHost().CloseWindow();
        State().main = nullptr;
    }
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    Window* record = FindWindowRecord(window);
    if (!record) return FALSE;
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    record->visible = command != SW_HIDE;
    if (window == State().main) host::CurrentHost().SetWindowVisible(record->visible);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    return FindWindowRecord(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    Window* record = FindWindowRecord(window);
    return record && record->visible ? TRUE : FALSE;
}

HWND FindWindowA(LPCSTR className, LPCSTR) {
    if (!className) return nullptr;
    for (auto& [handle, record] : State().windows) {
        if (!record->destroyed && strcasecmp(record->className.c_str(), className) == 0) {
            return handle;
        }
    }
    // A window of another process: the running instance holds the class's lock.
    if (host::CurrentHost().InstanceExists(className)) {
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1));
    }
    return nullptr;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    Window* record = FindWindowRecord(window);
    if (!record) return FALSE;
    if (record->foreign && record->proc) {
        record->proc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    }
    return TRUE;
}

HWND GetDesktopWindow() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10));
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* record = FindWindowRecord(window);
    if (!record || !record->proc) return 0;
    return record->proc(window, message, wParam, lParam);
}

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT removeFlags) {
    // The program reports a failure within the turn of its loop in which it happened.
    host::ClearFailureNote();
    PumpHostEvents();
    if (State().queue.empty()) return FALSE;
    *msg = State().queue.front();
    if (removeFlags & PM_REMOVE) State().queue.pop_front();
    return TRUE;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    Window* record = FindWindowRecord(msg->hwnd);
    if (!record || !record->proc) return 0;
    return record->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !FindWindowRecord(window)) return FALSE;
    Post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

int ShowCursor(BOOL show) {
    int& count = State().cursorCount;
    count += show ? 1 : -1;
    host::CurrentHost().SetCursorVisible(count >= 0);
    return count;
}

BOOL WINNLSEnableIME(HWND, BOOL) {
    return TRUE;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    return reinterpret_cast<HICON>(const_cast<char*>(name));
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

HGDIOBJ GetStockObject(int object) {
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x8000 + object));
}

namespace win32 {

void ResetWindowing() {
    State() = Windowing{};
    ResetKeyboard();
}

HWND MainWindow() {
    return State().main;
}

HWND CreateForeignWindow(WNDPROC proc) {
    auto record = std::make_unique<Window>();
    record->proc = proc;
    record->visible = true;
    record->foreign = true;
    HWND handle = reinterpret_cast<HWND>(State().nextHandle++);
    State().windows.emplace(handle, std::move(record));
    return handle;
}

}  // namespace win32
