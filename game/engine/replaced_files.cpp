#include "engine/replaced_files.h"

#include <string>

#include "win32/directories.h"
#include "win32/win32.h"

namespace {

std::string TemporaryPath(const char* path) {
    return std::string(path) + ".tmp";
}

}  // namespace

bool WriteTemporaryFile(const char* path, const void* bytes, DWORD size) {
    const std::string temporary = TemporaryPath(path);
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    ok = ok && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
}

bool ReplaceWithTemporaryFile(const char* path, bool flushFolder) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (flushFolder ? MOVEFILE_WRITE_THROUGH : 0);
    return MoveFileExA(TemporaryPath(path).c_str(), path, flags);
}

void RemoveTemporaryFile(const char* path) {
    DeleteFileA(TemporaryPath(path).c_str());  // fails harmlessly when there is none
}
