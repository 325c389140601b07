#include "win32/find_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/faults.h"
#include "win32/host_paths.h"

namespace {

// Every matching entry is read when the search starts, by host name in byte order.
struct Search {
    std::vector<std::pair<std::string, WIN32_FIND_DATAA>> found;
    size_t next = 0;
};

struct SearchTable {
    std::map<uintptr_t, Search> searches;
    uintptr_t next = 0x200000;
};

SearchTable& Searches() {
    static SearchTable table;
    return table;
}

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// '*' and '?' against a name, without regard to ASCII case.
bool MatchWildcard(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (MatchWildcard(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    if (*name == '\0') return false;
    if (*pattern != '?' && FoldCase(*pattern) != FoldCase(*name)) return false;
    return MatchWildcard(pattern + 1, name + 1);
}

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    if (pattern == "*" || pattern == "*.*") return true;
    return MatchWildcard(pattern.c_str(), name.c_str());
}

// The attributes of `path` (relative to the folder `dirfd`, or AT_FDCWD), whose own (not
// followed) status is `st`.
DWORD AttributesFromStatus(int dirfd, const char* path, struct stat st, const std::string& name) {
    DWORD attributes = 0;
    if (S_ISLNK(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        if (::fstatat(dirfd, path, &target, 0) == 0) st = target;
    }
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (win32::IsReadOnly(st, ::faccessat(dirfd, path, W_OK, 0) == 0)) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    return attributes;
}

std::string LastHostComponent(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// The record of one entry of an open folder; false when its name does not fit the record.
bool MakeFindData(int dirfd, const char* hostName, WIN32_FIND_DATAA& data) {
    std::string name = win32::FromHostName(hostName);
    if (name.size() >= MAX_PATH) return false;
    std::memset(&data, 0, sizeof data);
    struct stat st;
    if (::fstatat(dirfd, hostName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        data.dwFileAttributes = AttributesFromStatus(dirfd, hostName, st, hostName);
        if (S_ISREG(st.st_mode)) {
            auto size = static_cast<uint64_t>(st.st_size);
            data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
            data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        }
    }
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

bool FillNext(Search& search, LPWIN32_FIND_DATAA data) {
    if (search.next >= search.found.size()) return false;
    *data = search.found[search.next++].second;
    return true;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (faults::ShouldFail("FindFirstFileA") || !pattern || !data) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = pattern;
    size_t separator = win32::LastSeparator(path);
    std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    std::string namePattern = separator == std::string::npos ? path : path.substr(separator + 1);

    std::string hostFolder = folder.empty() ? "." : win32::ResolveHostPath(folder.c_str());
    DIR* dir = ::opendir(hostFolder.empty() ? "/" : hostFolder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    Search search;
    WIN32_FIND_DATAA record;
    // A listing that breaks off part-way fails the search: the names read so far are not all.
    int listingError = 0;
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            listingError = errno;
            break;
        }
        if (MatchesPattern(namePattern, win32::FromHostName(entry->d_name)) &&
            MakeFindData(::dirfd(dir), entry->d_name, record)) {
            search.found.emplace_back(entry->d_name, record);
        }
    }
    ::closedir(dir);
    if (listingError != 0) {
        SetLastError(win32::ErrorFromErrno(listingError));
        return INVALID_HANDLE_VALUE;
    }
    std::sort(search.found.begin(), search.found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!FillNext(search, data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    uintptr_t id = Searches().next++;
    Searches().searches.emplace(id, std::move(search));
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(id);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    auto it = Searches().searches.find(reinterpret_cast<uintptr_t>(find));
    if (it == Searches().searches.end() || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!FillNext(it->second, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (Searches().searches.erase(reinterpret_cast<uintptr_t>(find)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace {

// The attributes of a program path and, through `size`, the size of a file there.
DWORD AttributesOf(LPCSTR path, uint64_t* size) {
    struct stat st;
    bool known = false;
    std::string converted = win32::ResolveHostPath(path, &st, &known);
    const std::string hostPath = converted.empty() ? std::string(".") : converted;
    bool follow = win32::EndsWithSeparator(path);
    if (!known || follow) {
        if ((follow ? ::stat(hostPath.c_str(), &st) : ::lstat(hostPath.c_str(), &st)) != 0) {
            SetLastError(win32::ErrorFromErrno(errno));
            return INVALID_FILE_ATTRIBUTES;
        }
    }
    DWORD attributes =
        AttributesFromStatus(AT_FDCWD, hostPath.c_str(), st, LastHostComponent(hostPath));
    // The size of a link is not its target's: the programs follow no links.
    if (size) *size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    return attributes;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR path) {
    if (faults::ShouldFail("GetFileAttributesA") || !path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(path, nullptr);
}

BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
    if (faults::ShouldFail("GetFileAttributesExA") || !path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (level != GetFileExInfoStandard || !information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t size = 0;
    const DWORD attributes = AttributesOf(path, &size);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    auto& data = *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data = {};
    data.dwFileAttributes = attributes;
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace win32 {

int OpenSearchCount() {
    return static_cast<int>(Searches().searches.size());
}
}  // namespace win32
