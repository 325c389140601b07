#include "winmain.h"

#include <exception>
#include <string>

#include "class/transaction_error.h"
#include "update_patch.h"
#include "win32/com.h"

namespace {
constexpr unsigned kReportMode = kReportShowBox | kReportWriteLog;
constexpr int kMaxLogSize = 1024;
constexpr char kLogFile[] = "ErrorLog.txt";
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CoInitialize(nullptr);
    try {
        CUpdatePatch patch(instance);
        if (!patch.Run()) throw "ユーザーによってアップデートは中断されました。";
    } catch (const std::string& reason) {
        ShowAbortMessage(reason);
    } catch (const char* reason) {
        ShowAbortMessage(reason);
    } catch (const std::exception& e) {
        TransactionError(e, kReportMode, kMaxLogSize, kLogFile);
    } catch (...) {
        TransactionUnkownError(kReportMode, kMaxLogSize, kLogFile);
    }
    CoUninitialize();
    return 0;
}
