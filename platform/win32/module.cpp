#include "win32/module.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/faults.h"
#include "win32/files.h"

namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> path;
    return path;
}

// The executable's path in the programs' code page; empty when it cannot be read.
std::string ModulePath() {
    if (Override()) return *Override();
    std::string path(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) {
        SetLastError(n < 0 ? win32::ErrorFromErrno(errno) : ERROR_INSUFFICIENT_BUFFER);
        return {};
    }
    path.resize(static_cast<size_t>(n));
    return win32::FromHostName(path);
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
    if (faults::ShouldFail("GetModuleFileNameA")) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    std::string path = ModulePath();
    if (path.empty() || !buffer || size == 0) return 0;
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

namespace win32 {

void SetModuleFileNameOverride(std::optional<std::string> path) {
    Override() = std::move(path);
}

}  // namespace win32
