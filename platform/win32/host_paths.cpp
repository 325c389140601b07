#include "win32/host_paths.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include "encoding/cp932.h"
#include "win32/files.h"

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

std::string ResolveHostPath(const char* path, struct stat* status, bool* known) {
    if (known) *known = false;
    if (!path) return {};
    std::string utf8 = cp932::ToUtf8(path);
    std::string host;
    host.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\\') c = '/';
        if (c == '/' && !host.empty() && host.back() == '/') continue;
        host += c;
    }
    if (host.size() > 1 && host.back() == '/') host.pop_back();
    struct stat st;
    if (host.empty()) return host;
    if (::lstat(host.c_str(), &st) == 0) {
        if (status) *status = st;
        if (known) *known = true;
        return host;
    }
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || slash == 0) return ToHostPath(path);
    std::string folder = host.substr(0, slash);
    std::string name = host.substr(slash + 1);
    if (name == "." || name == ".." || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return ToHostPath(path);
    }
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            if (strcasecmp(entry->d_name, name.c_str()) == 0) {
                name = entry->d_name;
                break;
            }
        }
        ::closedir(dir);
    }
    return folder + "/" + name;
}

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && LastSeparator(path) == path.size() - 1;
}

bool IsReadOnly(const struct stat& st, bool userMayWrite) {
    if (!userMayWrite) return true;
    mode_t writeBit = st.st_uid == ::geteuid()   ? S_IWUSR
                      : st.st_gid == ::getegid() ? S_IWGRP
                                                 : S_IWOTH;
    return (st.st_mode & writeBit) == 0;
}

}  // namespace win32
