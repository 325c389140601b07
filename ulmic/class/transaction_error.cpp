/*
 * Reports an exception to a log file, a message box or both, as the mode bits ask. ErrorLogOut
 * throws plain text pointers when the log fails, and TransactionError catches them and shows them
 * in its own box. TransactionUnkownError wraps the system's error text in a my_error and takes the
 * same path.
 */
#include "class/transaction_error.h"

#include <fstream>
#include <memory>
#include <string>

#include "class/my_error.h"
#include "win32/files.h"
#include "win32/format_message.h"
#include "win32/message_box.h"

namespace {

constexpr UINT kErrorBoxFlags = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;
constexpr char kLogOpenFailed[] = "ErrorLogOut LogFile Open Faild";
constexpr char kLogWriteFailed[] = "ErrorLogOut LogFile Write Faild";

// The log is a Windows text file: its line breaks are CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// FormatMessageA allocates its buffer with LocalAlloc, so delete would be the wrong way to release
// it.
struct LocalText {
    void operator()(char* text) const { LocalFree(text); }
};

}  // namespace

void ErrorLogOut(const std::exception& e, int maxLogSize, const char* logFile) {
    // Binary mode keeps the stream from adding a second "\r" to the breaks WithCrLf writes.
    std::ofstream log(logFile, std::ios::app | std::ios::binary);
    if (!log) throw kLogOpenFailed;
    log.seekp(0, std::ios::end);
    std::streamoff size = log.tellp();
    // The size is tested before writing, so a log may pass the limit by one report: with a limit
    // of 1000, a log of 1000 bytes is appended to and one of 1001 is emptied.
    if (maxLogSize != 0 && size > maxLogSize) {
        log.close();
        log.open(logFile, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!log) throw kLogOpenFailed;
    }
    log << WithCrLf(std::string(e.what()) + "\n");
    log.close();
    // Closing flushes the buffered text, so a failed write may only show up here.
    if (log.fail()) throw kLogWriteFailed;
}

void TransactionError(const std::exception& e, unsigned mode, int maxLogSize, const char* logFile) {
    constexpr char kCaption[] = "TransactionError Internal Error";
    try {
        // The log comes first: if it throws, the box for e is skipped and the log's failure is
        // shown instead.
        if (mode & kReportWriteLog) ErrorLogOut(e, maxLogSize, logFile);
        if (mode & kReportShowBox) {
            MessageBoxA(nullptr, e.what(), "TransactionError", kErrorBoxFlags);
        }
    } catch (const char* text) {
        MessageBoxA(nullptr, text, kCaption, kErrorBoxFlags);
    } catch (...) {
        MessageBoxA(nullptr, "Unknown Exception", kCaption, kErrorBoxFlags);
    }
}

// Call this before other Win32 calls can replace the thread's last error, which is read here.
void TransactionUnkownError(unsigned mode, int maxLogSize, const char* logFile) {
    constexpr char kCaption[] = "TransactionUnkownError Internal Error";
    try {
        // With the allocate flag the function stores the address of a new buffer here, hence the
        // cast of a pointer to this pointer.
        char* buffer = nullptr;
        DWORD length =
            FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                               FORMAT_MESSAGE_FROM_SYSTEM,
                           nullptr, GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
        if (length == 0) throw "Faild TransactionUnkownError::FormatMessage";
        std::unique_ptr<char, LocalText> systemText(buffer);
        my_error error(systemText.get(), "From TransactionUnkownError", 0);
        TransactionError(error, mode, maxLogSize, logFile);
    } catch (const char* text) {
        MessageBoxA(nullptr, text, kCaption, kErrorBoxFlags);
    } catch (...) {
        MessageBoxA(nullptr, "Unknown Exception", kCaption, kErrorBoxFlags);
    }
}
