#include "win32/host_paths.h"

#include <unistd.h>

#include "encoding/cp932.h"

namespace win32 {

size_t LastSeparator(const std::string& path) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<uint8_t>(path[i]);
        if (cp932::IsLeadByte(byte) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (byte == '\\' || byte == '/') last = i;
    }
    return last;
}

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && LastSeparator(path) == path.size() - 1;
}

bool IsReadOnly(const std::string& hostPath, const struct stat& st) {
    if (::access(hostPath.c_str(), W_OK) != 0) return true;
    mode_t writeBit = st.st_uid == ::geteuid()   ? S_IWUSR
                      : st.st_gid == ::getegid() ? S_IWGRP
                                                 : S_IWOTH;
    return (st.st_mode & writeBit) == 0;
}

}  // namespace win32
