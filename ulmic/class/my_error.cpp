/*
 * Builds the whole report in the constructor, so what() only hands out a stored string and cannot
 * fail. Problems met while building are caught inside the constructor and shown in a box.
 */
#include "class/my_error.h"

#include <ctime>
#include <sstream>

#include "class/path_split.h"
#include "win32/message_box.h"
#include "win32/module.h"

namespace {
constexpr UINT kInternalErrorFlags = MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;
constexpr char kInternalErrorCaption[] = "my_error::my_error Internal Error";
}  // namespace

my_error::my_error(const std::string& error, const std::string& file, int line) {
    try {
        std::string fileName = FileNamePart(file);
        char module[MAX_PATH] = {};
        // A null module handle means the executable of the running process.
        if (GetModuleFileNameA(nullptr, module, MAX_PATH) == 0) {
            throw "my_error::my_error GetModuleFileName";
        }
        std::time_t now = std::time(nullptr);
        std::tm fields = {};
        // If the local time is not available the fields stay zero and the report shows 0/0/0
        // 0:0:0.
        if (const std::tm* local = std::localtime(&now)) {
            fields = *local;
            // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/1.
            fields.tm_year += 1900;
            fields.tm_mon += 1;
        }
        std::ostringstream text;
        text << "module : " << module << "\n"
             << "file : " << fileName << "\n"
             << "line : " << line << "\n"
             << "time : " << fields.tm_year << "/" << fields.tm_mon << "/" << fields.tm_mday << " "
             << fields.tm_hour << ":" << fields.tm_min << ":" << fields.tm_sec << "\n"
             << "error : " << error << "\n";
        // Assigned last, so a failure above leaves the message empty, not half built.
        message = text.str();
    } catch (const char* text) {
        MessageBoxA(nullptr, text, kInternalErrorCaption, kInternalErrorFlags);
    } catch (...) {
        MessageBoxA(nullptr, "Unknown Exception", kInternalErrorCaption, kInternalErrorFlags);
    }
}

my_error::~my_error() = default;

const char* my_error::what() const noexcept {
    return message.c_str();
}
